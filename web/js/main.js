// Start-up: the window's controls at once, then the core; the page is ready when both are.
import { CoreBinary, LoadCore } from './core.js';
import { Announcer } from './announcer.js';
import { Form1 } from './form1.js';
import { EntryTexts, KeepInFragment, RestoreFromFragment } from './fragment.js';
import { ApplyPalette, BuildControls, ReadLayout } from './layout.js';
import { DecimalSeparator } from './locale.js';
import { TableClient } from './table_client.js';
import { TablesView, ViewOf } from './tables_view.js';
import { FragmentTexts, WriteFragment } from './fragment_texts.js';

// One view at a time: the window, or kalvestro-table's tables and charts. A view that comes in
// place of the other takes the focus where it starts: the window's first control, the tables'
// heading; the focus would be left on the body.
function ShowView(view, form1) {
  const tables = view === 'tables';
  const heading = document.getElementById('tables-title');
  const switched = document.getElementById('tables').hidden === tables;
  for (const id of ['form', 'views']) {
    document.getElementById(id).hidden = tables;
  }
  document.getElementById('tables').hidden = !tables;
  if (switched) {
    (tables ? heading : form1.Command1).focus();
  }
}

function Switching(link, view, tablesView, form1) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    WriteFragment({ view: view === 'tables' ? view : null });
    ShowView(view, form1);
    if (view === 'tables') {
      tablesView.KeepInFragment();
    }
  });
}

async function Main() {
  // Unpacked while the controls are built.
  const binary = CoreBinary();
  const layout = ReadLayout();
  const form = document.getElementById('form');
  ApplyPalette(layout.palette);
  const controls = BuildControls(layout, form);
  const core = await LoadCore(await binary);
  const form1 = new Form1(core, layout, controls, form,
                          new Announcer(document.getElementById('announcer')), DecimalSeparator());
  form1.Start();
  RestoreFromFragment(form1, EntryTexts());
  KeepInFragment([form1.Text1, form1.Text3, form1.Text4, form1.Text6]);
  const tablesView = new TablesView(core.ProgramOptions(), new TableClient(CoreBinary),
                                    document.getElementById('tables'));
  Switching(document.getElementById('to-tables'), 'tables', tablesView, form1);
  Switching(document.getElementById('to-window'), 'window', tablesView, form1);
  const showFragment = () => {
    ShowView(ViewOf(), form1);
    if (ViewOf() === 'tables') {
      tablesView.Restore(FragmentTexts());
    }
  };
  showFragment();
  window.addEventListener('hashchange', () => {
    RestoreFromFragment(form1, EntryTexts());
    showFragment();
  });
  globalThis.kalvestroTables = tablesView;
  // For the console and the tests: the core as the page calls it.
  globalThis.kalvestro = core;
  form.setAttribute('aria-busy', 'false');
  document.documentElement.dataset.readyAfterMs = String(performance.now());
}

Main().catch((error) => {
  document.getElementById('form').textContent = 'KALVESTRO non è partito: ' + error.message;
  throw error;
});
