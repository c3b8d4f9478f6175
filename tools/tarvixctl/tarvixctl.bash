# Bash completion for tarvixctl. Installed as
# /usr/share/bash-completion/completions/tarvixctl, or sourced from ~/.bashrc.
_tarvixctl() {
  local cur words cword
  _init_completion 2>/dev/null || {
    cur=${COMP_WORDS[COMP_CWORD]}
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
  }
  local commands="status start stop pause step cycle show hide break unbreak stack variables open save scheduler vars csv log web mqtt service"
  # The command is the first word that is not an option.
  local i command="" position=0
  for ((i = 1; i < cword; i++)); do
    [[ ${words[i]} == -* ]] && continue
    if [[ -z $command ]]; then command=${words[i]}; else position=$((position + 1)); fi
  done
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$commands --json --help --version" -- "$cur"))
    return
  fi
  case $command in
    start | stop | pause | step | cycle | show | hide | break | unbreak | stack | variables)
      if ((position == 0)); then
        # Targets: "all", the list numbers and the file names of the running Tarvix.
        local targets
        targets=$(tarvixctl --json status 2>/dev/null | python3 -c \
          'import json,sys; print(" ".join(["all"] + [str(r["number"]) for r in json.load(sys.stdin)]))' 2>/dev/null)
        COMPREPLY=($(compgen -W "${targets:-all}" -- "$cur"))
      fi ;;
    open | save) COMPREPLY=($(compgen -f -X '!*.ixp' -- "$cur") $(compgen -d -- "$cur")) ;;
    scheduler) ((position == 0)) && COMPREPLY=($(compgen -W "on off" -- "$cur")) ;;
    vars) ((position == 0)) && COMPREPLY=($(compgen -W "get set watch" -- "$cur")) ;;
    csv) ((position == 0)) && COMPREPLY=($(compgen -W "get put" -- "$cur")) ;;
    log) COMPREPLY=($(compgen -W "-f" -- "$cur")) ;;
    mqtt)
      case $position in
        0) COMPREPLY=($(compgen -W "set password map" -- "$cur")) ;;
        1) [[ ${words[cword - 1]} == set ]] &&
             COMPREPLY=($(compgen -W "enabled host port clientid user tls cafile certfile keyfile keepalive statustopic" -- "$cur"))
           [[ ${words[cword - 1]} == map ]] && COMPREPLY=($(compgen -W "add remove" -- "$cur")) ;;
      esac ;;
    service)
      if ((position == 0)); then
        COMPREPLY=($(compgen -W "install uninstall" -- "$cur"))
      else
        COMPREPLY=($(compgen -f -X '!*.ixp' -- "$cur") $(compgen -d -- "$cur") $(compgen -W "--no-enable" -- "$cur"))
      fi ;;
  esac
}
complete -F _tarvixctl tarvixctl
