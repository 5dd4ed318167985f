// Start-up: the window's controls at once, then the core; the page is ready when both are.
import { LoadCore } from './core.js';
import { Announcer } from './announcer.js';
import { Form1 } from './form1.js';
import { EntryTexts, KeepInFragment, RestoreFromFragment } from './fragment.js';
import { ApplyPalette, BuildControls, ReadLayout } from './layout.js';
import { DecimalSeparator } from './locale.js';

async function Main() {
  const layout = ReadLayout();
  const form = document.getElementById('form');
  ApplyPalette(layout.palette);
  const controls = BuildControls(layout, form);
  const core = await LoadCore();
  const form1 = new Form1(core, layout, controls, form,
                          new Announcer(document.getElementById('announcer')), DecimalSeparator());
  form1.Start();
  RestoreFromFragment(form1, EntryTexts());
  KeepInFragment([form1.Text1, form1.Text3, form1.Text4, form1.Text6]);
  window.addEventListener('hashchange', () => RestoreFromFragment(form1, EntryTexts()));
  // For the console and the tests: the core as the page calls it.
  globalThis.kalvestro = core;
  form.setAttribute('aria-busy', 'false');
  document.documentElement.dataset.readyAfterMs = String(performance.now());
}

Main().catch((error) => {
  document.getElementById('form').textContent = 'KALVESTRO non è partito: ' + error.message;
  throw error;
});
