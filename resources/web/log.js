// The Log page: the message log as it grows, with a filter box.
const kMaxLines = 2000;

function matches(line, filter) {
  return !filter || line.toLowerCase().includes(filter);
}

function filterText() {
  return document.getElementById('log-filter').value.trim().toLowerCase();
}

export function init() {
  document.getElementById('log-filter').addEventListener('input', () => {
    const filter = filterText();
    for (const item of document.getElementById('log-lines').children) item.hidden = !matches(item.textContent, filter);
  });
}

export function add(lines) {
  const list = document.getElementById('log-lines');
  const filter = filterText();
  for (const line of lines) {
    const item = document.createElement('li');
    item.textContent = line;
    item.hidden = !matches(line, filter);
    list.append(item);
  }
  while (list.children.length > kMaxLines) list.firstElementChild.remove();
  if (!list.closest('.page').hidden) list.lastElementChild?.scrollIntoView({ block: 'nearest' });
}
