// The Tasks page: the task list with each task's next start.
import { cell } from './dom.js';

export function show(tasks) {
  const body = document.querySelector('#tasks-table tbody');
  body.replaceChildren();
  for (const task of tasks.tasks) {
    const tr = document.createElement('tr');
    cell(tr, task.checked ? '\u2713' : '', 'number');
    cell(tr, task.file);
    cell(tr, task.startup);
    cell(tr, task.schedule);
    cell(tr, task.start);
    cell(tr, task.next, 'next');
    body.append(tr);
  }
  document.getElementById('tasks-empty').hidden = tasks.tasks.length > 0;
}
