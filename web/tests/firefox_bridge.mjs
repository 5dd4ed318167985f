// Firefox ESR driven over WebDriver BiDi by puppeteer-core, for the page's tests in Python: one
// JSON command a line on stdin, one JSON answer a line on stdout.
// Usage: node firefox_bridge.mjs NODE_MODULES FIREFOX LANGUAGE DOWNLOADS [NAVIGATOR_LANGUAGE]
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';
import path from 'node:path';

const [modules, firefox, language, downloads, navigatorLanguage] = process.argv.slice(2);
// puppeteer-core where the build put it, not beside this file.
const puppeteer = createRequire(path.resolve(modules, 'index.js'))('puppeteer-core');

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: firefox,
  headless: true,
  extraPrefsFirefox: {
    'intl.accept_languages': language,
    'browser.download.dir': downloads,
    'browser.download.folderList': 2,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
  },
});
const page = (await browser.pages())[0] || (await browser.newPage());
await page.setViewport({ width: 1280, height: 1024 });
if (navigatorLanguage !== undefined) {
  // A browser whose language is this text, tag or not.
  await page.evaluateOnNewDocument((tag) => {
    Object.defineProperty(Navigator.prototype, 'language', { get: () => tag });
  }, navigatorLanguage);
}
let said = [];
let asked = [];
page.on('console', (message) => said.push(`${message.type()}: ${message.text()}`));
page.on('pageerror', (error) => said.push(`error: ${error.message}`));
page.on('request', (request) => asked.push(request.url()));

async function typeKeys(keys) {
  for (const key of keys) {
    if (key.length === 1) {
      await page.keyboard.type(key);
    } else {
      await page.keyboard.press(key);
    }
  }
}

const commands = {
  goto: async ({ url }) => { await page.goto(url); return null; },
  evaluate: async ({ body, args }) =>
    page.evaluate(`(async function () { ${body} }).apply(null, ${JSON.stringify(args)})`),
  click: async ({ id }) => { await page.click('#' + id); return null; },
  keys: async ({ keys }) => { await typeKeys(keys); return null; },
  console: async () => { const lines = said; said = []; return lines; },
  requests: async () => { const urls = asked; asked = []; return urls; },
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const { op, ...rest } = JSON.parse(line);
  if (op === 'quit') break;
  let answer;
  try {
    answer = { value: await commands[op](rest) };
  } catch (error) {
    answer = { error: String(error && error.stack || error) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
await browser.close();
