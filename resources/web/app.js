// The console's page: loads the texts, keeps the live connection and hands
// each update to the page it is for.
import { load, text } from './api.js';
import * as log from './log.js';
import * as scripts from './scripts.js';
import * as sheet from './sheet.js';
import * as tasks from './tasks.js';
import * as vars from './vars.js';

const kReconnectMs = 2000;
let socket = null;

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

function watchVars(from, to) { send({ type: 'vars', from, to }); }

function showPage(name) {
  for (const page of document.querySelectorAll('.page')) page.hidden = page.id !== `page-${name}`;
  for (const tab of document.querySelectorAll('#tabs button')) tab.classList.toggle('current', tab.dataset.page === name);
  send({ type: 'sheet', on: name === 'sheet' });
}

function currentPage() {
  return document.querySelector('#tabs button.current')?.dataset.page ?? 'scripts';
}

function setConnection(connected) {
  const mark = document.getElementById('connection');
  mark.textContent = text(connected ? 27032 : 27033);
  mark.className = `connection ${connected ? 'on' : 'off'}`;
}

function received(event) {
  const update = JSON.parse(event.data);
  if (update.scripts) scripts.show(update.scripts);
  if (update.tasks) tasks.show(update.tasks);
  if (update.log) log.add(update.log);
  if (update.vars) vars.update(update.vars);
  if (update.sheet) sheet.showAll(update.sheet);
  if (update.cells) sheet.change(update.cells);
}

function connect() {
  const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
  socket = new WebSocket(`${scheme}://${location.host}/live`);
  socket.addEventListener('open', () => {
    setConnection(true);
    const { from, to } = vars.watched();
    watchVars(from, to);
    send({ type: 'sheet', on: currentPage() === 'sheet' });
  });
  socket.addEventListener('message', received);
  socket.addEventListener('close', () => {
    setConnection(false);
    // The log starts again with the newest lines after a reconnect.
    document.getElementById('log-lines').replaceChildren();
    setTimeout(connect, kReconnectMs);
  });
}

async function start() {
  const language = await load();
  document.documentElement.lang = language === 1041 ? 'ja' : 'en';
  document.title = text(27000);
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
  for (const tab of document.querySelectorAll('#tabs button')) tab.addEventListener('click', () => showPage(tab.dataset.page));
  scripts.init();
  log.init();
  vars.init(watchVars);
  showPage('scripts');
  connect();
}

start().catch((error) => {
  document.body.textContent = error.message;
});
