// The Scripts page: the script list with its run commands per script, the
// run target's Start and Stop and the scheduler switch.
import { command, text } from './api.js';
import { button, cell, showMessage } from './dom.js';

const kStateTexts = { '-1': 27020, 0: 27021, 1: 27022, 2: 27023 };
const kStateClasses = { '-1': 'error', 0: 'idle', 1: 'running', 2: 'paused' };
const kActions = [['start', 27011], ['stop', 27012], ['pause', 27013], ['step', 27014], ['cycle', 27015]];

async function run(path, body) {
  try {
    await command(path, body);
  } catch (error) {
    showMessage(text(27045, error.message), true);
  }
}

export function init() {
  document.getElementById('target-start').addEventListener('click', () => run('/api/run/start'));
  document.getElementById('target-stop').addEventListener('click', () => run('/api/run/stop'));
  const scheduler = document.getElementById('scheduler');
  scheduler.addEventListener('change', () => run('/api/scheduler', { on: scheduler.checked }));
}

function buildRow(row) {
  const tr = document.createElement('tr');
  tr.dataset.instance = row.instance;
  cell(tr, '', 'number');
  cell(tr, '', 'file');
  cell(tr, '', 'startup');
  cell(tr, '', 'state');
  cell(tr, '', 'info').dataset.label = text(27010);
  const actions = document.createElement('div');
  actions.className = 'actions';
  for (const [action, label] of kActions) {
    actions.append(button(text(label), () => run(`/api/scripts/${row.instance}/${action}`), { action }));
  }
  cell(tr, actions);
  return tr;
}

// Rows are kept and only their texts change, so a button being pressed is
// not replaced under the finger.
function fill(tr, row) {
  tr.dataset.file = row.file;
  tr.querySelector('.number').textContent = row.number;
  tr.querySelector('.file').textContent = row.file;
  tr.querySelector('.startup').textContent = row.startup;
  const state = tr.querySelector('.state');
  state.textContent = text(kStateTexts[row.state] ?? 27021);
  state.className = `state ${kStateClasses[row.state] ?? 'idle'}`;
  state.dataset.state = row.state;
  tr.querySelector('.info').textContent = row.info;
}

export function show(scripts) {
  document.getElementById('scheduler').checked = scripts.scheduler;
  const body = document.querySelector('#scripts-table tbody');
  const same = body.children.length === scripts.rows.length &&
    scripts.rows.every((row, i) => body.children[i].dataset.instance === String(row.instance));
  if (!same) body.replaceChildren(...scripts.rows.map(buildRow));
  scripts.rows.forEach((row, i) => fill(body.children[i], row));
  document.getElementById('scripts-empty').hidden = scripts.rows.length > 0;
}
