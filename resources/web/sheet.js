// The Data sheet page: the sheet's cells, live, read-only.
import { text } from './api.js';

function cellAt(row, column) {
  return document.querySelector(`#sheet-table tr[data-row="${row}"] > td[data-column="${column}"]`);
}

export function showAll(sheet) {
  const body = document.querySelector('#sheet-table tbody');
  body.replaceChildren();
  const head = document.createElement('tr');
  head.append(document.createElement('th'));
  for (let column = 1; column <= sheet.columns; ++column) {
    const th = document.createElement('th');
    th.textContent = column;
    head.append(th);
  }
  body.append(head);
  sheet.cells.forEach((values, index) => {
    const tr = document.createElement('tr');
    tr.dataset.row = index + 1;
    const th = document.createElement('th');
    th.textContent = index + 1;
    tr.append(th);
    values.forEach((value, column) => {
      const td = document.createElement('td');
      td.dataset.column = column + 1;
      td.textContent = value;
      tr.append(td);
    });
    body.append(tr);
  });
  let size = text(27040, sheet.rows, sheet.columns);
  if (sheet.cells.length < sheet.rows) size += ' ' + text(27041);
  document.getElementById('sheet-size').textContent = size;
}

export function change(cells) {
  for (const [row, column, value] of cells) {
    const td = cellAt(row, column);
    if (td) td.textContent = value;
  }
}
