// Small helpers the pages share for building their tables.

export function cell(row, content, className) {
  const td = document.createElement('td');
  if (className) td.className = className;
  if (content instanceof Node) td.append(content);
  else td.textContent = content ?? '';
  row.append(td);
  return td;
}

export function button(label, onClick, data = {}) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = label;
  Object.assign(b.dataset, data);
  b.addEventListener('click', onClick);
  return b;
}

let hideTimer = 0;

// Shows a short message under the page; an error stays until the next one.
export function showMessage(message, isError = false) {
  const box = document.getElementById('message');
  box.textContent = message;
  box.className = isError ? 'error' : '';
  box.hidden = false;
  clearTimeout(hideTimer);
  if (!isError) hideTimer = setTimeout(() => { box.hidden = true; }, 3000);
}
