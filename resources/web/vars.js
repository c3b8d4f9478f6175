// The Vars page: a range of slots the user chooses, live, and the editor
// box that writes a slot with the Vars editor's type rules.
import { command, text, valueTypes } from './api.js';
import { cell, showMessage } from './dom.js';

let watch = () => {};

function typeName(code) {
  const found = valueTypes().find(([c]) => c === code);
  return found ? found[1] : String(code);
}

function range() {
  const from = Number(document.getElementById('vars-from').value);
  const to = Number(document.getElementById('vars-to').value);
  return { from, to };
}

function rowOf(slot) {
  return document.querySelector(`#vars-table tr[data-slot="${slot}"]`);
}

function choose(slot) {
  const row = rowOf(slot);
  document.getElementById('vars-edit-slot').value = slot;
  if (!row) return;
  document.getElementById('vars-edit-type').value = row.dataset.code;
  document.getElementById('vars-edit-text').value = row.querySelector('.value').textContent;
}

function buildRows() {
  const { from, to } = range();
  const body = document.querySelector('#vars-table tbody');
  body.replaceChildren();
  for (let slot = from; slot <= to; ++slot) {
    const tr = document.createElement('tr');
    tr.dataset.slot = slot;
    cell(tr, slot, 'number');
    cell(tr, '', 'type');
    cell(tr, '', 'value');
    tr.addEventListener('click', () => choose(slot));
    body.append(tr);
  }
}

export function init(sendWatch) {
  watch = sendWatch;
  const select = document.getElementById('vars-edit-type');
  for (const [code, name] of valueTypes()) select.add(new Option(name, code));
  select.value = '8';
  document.getElementById('vars-range').addEventListener('submit', (event) => {
    event.preventDefault();
    const { from, to } = range();
    if (!(from >= 1 && to >= from && to - from < 500)) {
      showMessage(text(27042), true);
      return;
    }
    buildRows();
    watch(from, to);
  });
  document.getElementById('vars-edit').addEventListener('submit', async (event) => {
    event.preventDefault();
    const slot = document.getElementById('vars-edit-slot').value;
    const code = Number(select.value);
    try {
      await command(`/api/vars/${slot}`, { code, text: document.getElementById('vars-edit-text').value });
      showMessage(text(27039, slot));
    } catch (error) {
      showMessage(error.message, true);
    }
  });
  buildRows();
}

export function watched() { return range(); }

export function update(slots) {
  for (const [slot, code, value] of slots) {
    const row = rowOf(slot);
    if (!row) continue;
    row.dataset.code = code;
    row.querySelector('.type').textContent = typeName(code);
    row.querySelector('.value').textContent = value;
  }
}
