// Talks to the console: the numbered texts, the session's anti-forgery
// token and the commands, which all carry that token.

let texts = {};
let types = [];
let csrf = '';

export async function load() {
  const [textReply, sessionReply] = await Promise.all([fetch('/api/texts'), fetch('/api/session')]);
  // Without a session the console answers with its sign-in message.
  for (const reply of [textReply, sessionReply]) {
    if (!reply.ok) throw new Error((await reply.json().catch(() => ({}))).error || String(reply.status));
  }
  const body = await textReply.json();
  texts = body.texts;
  types = body.types;
  csrf = (await sessionReply.json()).csrf;
  return body.language;
}

// Text `number` in the program's language; `args` fill %1%, %2%, ...
export function text(number, ...args) {
  let result = texts[String(number)] ?? '';
  args.forEach((arg, i) => { result = result.replaceAll(`%${i + 1}%`, String(arg)); });
  return result;
}

export function valueTypes() { return types; }

// Sends a command; resolves to the answer's JSON, rejects with the
// program's message when it was refused.
export async function command(path, body = {}) {
  const reply = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Tarvix-Csrf': csrf },
    body: JSON.stringify(body),
  });
  const answer = await reply.json().catch(() => ({}));
  if (!reply.ok) throw new Error(answer.error || String(reply.status));
  return answer;
}
