// The second view: kalvestro-table's sweep, required and roc, in its words. The fields are its
// options, read by its own reading of the command line in the core; its refusals are shown
// beside the field they name; the downloads are what it prints.
import { ChartSvg, kChartFontFamily, PngFile, SvgFile } from './chart_svg.js';
import { FragmentTexts, WriteFragment } from './fragment_texts.js';
import { Make } from './make_element.js';
import { ScrolledTable } from './scrolled_table.js';
import { ShownRows } from './shown_rows.js';
import { TableStatus } from './table_client.js';

const kCommands = ['sweep', 'required', 'roc'];
// Options the page gives itself: --format is each download's, --out the page's own.
const kPageOptions = ['format', 'out'];
const kTableFormats = [['csv', 'csv'], ['json', 'json'], ['markdown', 'md']];
// The chart's file as the program is told of it: the page draws it and downloads it.
const kChartFile = 'kalvestro-roc.svg';
const kView = 'tables';

// "1 row", "2 rows".
function Counted(count, noun) {
  return count + ' ' + noun + (count === 1 ? '' : 's');
}

function Download(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = Make('a', { href: url, download: name });
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

export class TablesView {
  constructor(program, client, section) {
    this.program = program;
    this.client = client;
    this.section = section;
    this.decoder = new TextDecoder();
    this.fields = new Map();
    // The files being written, the first first; the rest wait for it in the worker.
    this.downloading = [];
    this.computing = false;
    this.table = null;
    this.Build();
  }

  Command() {
    return this.form.elements.command.value;
  }

  Build() {
    const s = this.section;
    // Where the focus goes when the view comes in.
    Make('h1', { id: 'tables-title', tabindex: '-1' }, s, 'kalvestro-table');
    const back = Make('p', {}, s);
    Make('a', { href: '#', id: 'to-window', lang: 'it' }, back, '← la finestra di KALVESTRO');
    this.form = Make('form', { id: 'table-form', novalidate: '' }, s);
    const commands = Make('fieldset', { class: 'commands' }, this.form);
    Make('legend', {}, commands, 'command');
    for (const name of kCommands) {
      const command = this.program.commands.find((entry) => entry.name === name);
      const label = Make('label', {}, commands);
      Make('input', { type: 'radio', name: 'command', value: name, id: 'command-' + name }, label);
      label.append(' ' + name + ': ' + command.brief);
    }
    this.form.elements.command.value = 'sweep';
    // A field for each option the commands take, in the order of the program's help.
    const taken = this.program.commands.filter((command) => kCommands.includes(command.name))
      .flatMap((command) => command.options);
    for (const option of this.program.options) {
      if (taken.includes(option.name) && !kPageOptions.includes(option.name)) {
        this.fields.set(option.name, this.Field(option));
      }
    }
    this.commandRefusal = Make('p', { id: 'refusal-command', class: 'refusal' }, this.form);
    const buttons = Make('p', { class: 'buttons' }, this.form);
    Make('button', { type: 'submit', id: 'table-compute' }, buttons, 'Compute');
    this.stop = Make('button', { type: 'button', id: 'table-stop', disabled: '' }, buttons, 'Stop');
    this.progress = Make('progress', { id: 'table-progress', max: '1', value: '0',
                                       'aria-label': 'rows written', hidden: '' }, buttons);
    this.status = Make('p', { id: 'table-status', role: 'status', 'aria-live': 'polite' }, s);
    this.downloads = Make('p', { id: 'table-downloads', class: 'buttons' }, s);
    this.output = Make('div', { id: 'table-output' }, s);
    this.form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.Compute();
    });
    this.form.addEventListener('change', () => {
      this.ShowFields();
      this.KeepInFragment();
    });
    this.form.addEventListener('input', () => this.KeepInFragment());
    this.stop.addEventListener('click', () => this.Stop());
    this.ShowFields();
  }

  Field(option) {
    const field = Make('div', { class: 'field', 'data-option': option.name }, this.form);
    const id = 'option-' + option.name;
    Make('label', { for: id }, field, '--' + option.name + ' ' + option.value);
    let input;
    if (option.choices.length > 0) {
      input = Make('select', { id, name: option.name }, field);
      Make('option', { value: '' }, input, '(default)');
      for (const choice of option.choices) {
        Make('option', { value: choice }, input, choice);
      }
    } else {
      input = Make('input', { id, name: option.name, type: 'text', spellcheck: 'false',
                              autocomplete: 'off' }, field);
    }
    input.setAttribute('aria-describedby', id + '-about ' + id + '-refusal');
    Make('span', { id: id + '-about', class: 'about' }, field, option.description);
    Make('span', { id: id + '-refusal', class: 'refusal' }, field);
    return { field, input, refusal: field.lastChild };
  }

  // Only the fields the command takes; what the others hold stays for when they come back.
  ShowFields() {
    const command = this.program.commands.find((entry) => entry.name === this.Command());
    for (const [name, { field }] of this.fields) {
      field.hidden = !command.options.includes(name);
    }
  }

  // The fields given, as [name, value].
  Given() {
    const given = [];
    for (const [name, { field, input }] of this.fields) {
      if (!field.hidden && input.value !== '') {
        given.push([name, input.value]);
      }
    }
    return given;
  }

  KeepInFragment() {
    const changes = { view: kView, command: this.Command() };
    for (const [name, { input }] of this.fields) {
      changes[name] = input.value;
    }
    WriteFragment(changes);
  }

  // Fills the fields from the fragment; computes when any was given.
  Restore(texts = FragmentTexts()) {
    const command = texts.get('command');
    if (kCommands.includes(command)) {
      this.form.elements.command.value = command;
    }
    let given = false;
    for (const [name, { input }] of this.fields) {
      const text = texts.get(name);
      input.value = text === null ? '' : text;
      given = given || text !== null;
    }
    this.ShowFields();
    if (given) {
      this.Compute();
    }
  }

  ClearRefusals() {
    this.commandRefusal.textContent = '';
    for (const { input, refusal } of this.fields.values()) {
      refusal.textContent = '';
      input.removeAttribute('aria-invalid');
    }
  }

  // Beside the first field the refusal blames, each blamed one marked; beside the command when
  // it blames none of the fields shown.
  ShowRefusal(reason, fields) {
    const named = fields.filter((name) => this.fields.has(name) &&
                                          !this.fields.get(name).field.hidden);
    for (const name of named) {
      this.fields.get(name).input.setAttribute('aria-invalid', 'true');
    }
    const beside = named.length > 0 ? this.fields.get(named[0]).refusal : this.commandRefusal;
    beside.textContent = reason;
    this.Say('Refused: ' + reason);
  }

  Busy(busy) {
    this.stop.disabled = !busy;
    this.progress.hidden = !busy;
    this.section.setAttribute('aria-busy', String(busy));
  }

  Say(text, failed = false) {
    this.status.textContent = text;
    this.status.classList.toggle('failed', failed);
  }

  // Says what it stopped: the table being computed, the files not downloaded.
  Stop() {
    const said = [...(this.computing ? ['Stopped'] : []),
                  ...(this.downloading.length > 0 ? ['not downloaded: ' + this.downloading.join(', ')]
                                                  : [])];
    this.client.Cancel();
    this.downloading = [];
    this.computing = false;
    this.Say(said.join('; '));
  }

  // The command and the fields as they stand.
  Question() {
    return { command: this.Command(), options: this.Given() };
  }

  // Asks the worker, behind any question asked before; the answer's status is null when the
  // question was dropped (whoever dropped it says so). writing: what the progress names.
  async Ask(question, kind, format, writing) {
    const own = { picture: [['out', kChartFile]], shown: [], table: [['format', format]] };
    const options = [...question.options, ...own[kind]];
    this.Busy(true);
    // The lines written against the rows: a heading's lines count, so the end is near 1.
    const onRows = (written, rows) => {
      this.progress.value = rows > 0 ? Math.min(1, written / rows) : 0;
      this.Say('Writing' + writing + ': ' + written + ' of ' + Counted(rows, 'row'));
    };
    try {
      return await this.client.Ask(
        { kind, command: question.command, options, font: kChartFontFamily }, onRows);
    } finally {
      this.progress.value = 0;
      this.Busy(this.client.Pending() > 0);
    }
  }

  // What came instead of the output: nothing (dropped), a refusal beside its field, or a failure
  // (memory ran out) in the status alone. True when it was one of them.
  Unanswered(answer) {
    if (answer.status === null) {
      return true;
    }
    if (answer.status === TableStatus.Done) {
      return false;
    }
    const reason = this.decoder.decode(answer.bytes);
    if (answer.status === TableStatus.Refused) {
      this.ShowRefusal(reason, answer.fields);
    } else {
      this.Say('Failed: ' + reason, true);
    }
    return true;
  }

  ClearOutput() {
    if (this.table) {
      this.table.Close();
      this.table = null;
    }
    this.picture = null;
    this.downloads.textContent = '';
    this.output.textContent = '';
  }

  // A new table: whatever the worker does meanwhile is dropped, and said so when it is a file.
  async Compute() {
    const dropped = this.downloading;
    this.downloading = [];
    this.client.Cancel();
    this.ClearRefusals();
    this.ClearOutput();
    this.Say(dropped.length > 0 ? 'Computing; not downloaded: ' + dropped.join(', ')
                                : 'Computing');
    const question = this.Question();
    const roc = question.command === 'roc';
    this.computing = true;
    const answer = await this.Ask(question, roc ? 'picture' : 'shown', null, '');
    // Only the newest question is answered: every earlier one was dropped.
    if (answer.status !== null) {
      this.computing = false;
    }
    if (this.Unanswered(answer)) {
      return;
    }
    if (roc) {
      this.ShowChart(JSON.parse(this.decoder.decode(answer.bytes)));
      return;
    }
    this.ShowTable(question, new ShownRows(answer.bytes, answer.shown));
  }

  // The table of question; its downloads are of the same question, whatever is typed since.
  ShowTable(question, rows) {
    const counted = question.command + ': ' + Counted(rows.count, 'row');
    this.table = new ScrolledTable(rows, (rows.caption === '' ? '' : rows.caption + '. ') + counted,
                                   this.output);
    if (rows.notes !== '') {
      Make('p', { id: 'table-notes' }, this.output, rows.notes);
    }
    for (const [format, extension] of kTableFormats) {
      const button = Make('button', { type: 'button', id: 'download-' + format }, this.downloads,
                          'Download ' + format);
      button.addEventListener('click', () => this.DownloadTable(question, format, extension));
    }
    this.Say(counted);
  }

  // A file only of a whole table: one refused or failed midway is not saved at all. A file
  // asked for while another is written waits for it; the same file twice is written once.
  async DownloadTable(question, format, extension) {
    const name = 'kalvestro-' + question.command + '.' + extension;
    if (this.downloading.includes(name)) {
      this.Say(name + ' is being written already');
      return;
    }
    this.downloading = [...this.downloading, name];
    this.Say(this.downloading.length === 1 ? 'Writing ' + name
      : 'Writing ' + this.downloading[0] + '; then ' + this.downloading.slice(1).join(', '));
    const answer = await this.Ask(question, 'table', format, ' ' + name);
    if (answer.status === null) {
      return;
    }
    this.downloading = this.downloading.filter((other) => other !== name);
    if (this.Unanswered(answer)) {
      return;
    }
    Download(new Blob([answer.bytes], { type: 'text/plain' }), name);
    this.Say('Downloaded ' + name +
             (this.downloading.length > 0 ? '; writing ' + this.downloading.join(', ') : ''));
  }

  // The chart the core laid out with the page's fonts; one too small for its legend and title
  // came refused, as the program refuses it.
  ShowChart({ picture, layout }) {
    this.picture = picture;
    const svg = ChartSvg(picture, layout, this.program.palette);
    svg.id = 'chart';
    svg.setAttribute('aria-label', picture.title);
    this.output.appendChild(svg);
    const svgButton = Make('button', { type: 'button', id: 'download-svg' }, this.downloads,
                           'Download SVG');
    svgButton.addEventListener('click', () =>
      Download(new Blob([SvgFile(svg)], { type: 'image/svg+xml' }), 'kalvestro-roc.svg'));
    const pngButton = Make('button', { type: 'button', id: 'download-png' }, this.downloads,
                           'Download PNG');
    pngButton.addEventListener('click', async () =>
      Download(await PngFile(svg), 'kalvestro-roc.png'));
    this.Say('roc: ' + Counted(picture.legend.length, 'curve'));
  }
}

export function ViewOf(texts = FragmentTexts()) {
  return texts.get('view') === kView ? kView : 'window';
}
