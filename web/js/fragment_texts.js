// The URL's fragment as one set of named texts, shared by both views: each view writes its own
// names and leaves the other's.
//
// Chromium ignores a page's URL changes past 200 in 10 s, and a change it ignores stays lost
// until the same name is written again: the changes are gathered and written at most once
// every kWriteEveryMs, the last of them always (on a timer, or at once when the page is left or
// hidden), so that fast typing is never more than that behind in the link.
const kWriteEveryMs = 100;

const pending = new Map();
let timer = null;
let writtenAt = -Infinity;

// The texts as they stand, the changes not written yet included.
export function FragmentTexts() {
  const texts = new URLSearchParams(location.hash.replace(/^#/, ''));
  Apply(texts, pending);
  return texts;
}

function Apply(texts, changes) {
  for (const [name, text] of changes) {
    if (text === null || text === '') {
      texts.delete(name);
    } else {
      texts.set(name, text);
    }
  }
}

// Writes the gathered changes now.
export function FlushFragment() {
  clearTimeout(timer);
  timer = null;
  if (pending.size === 0) {
    return;
  }
  const fragment = FragmentTexts().toString();
  pending.clear();
  writtenAt = performance.now();
  history.replaceState(null, '', fragment === '' ? location.pathname + location.search
                                                 : '#' + fragment);
}

// Sets each name to its text, or takes it out where the text is null or empty.
export function WriteFragment(changes) {
  for (const [name, text] of Object.entries(changes)) {
    pending.set(name, text);
  }
  const wait = writtenAt + kWriteEveryMs - performance.now();
  if (wait <= 0) {
    FlushFragment();
  } else if (timer === null) {
    timer = setTimeout(FlushFragment, wait);
  }
}

// The link as it is left: a page hidden or closed may get no more timers.
for (const event of ['pagehide', 'blur']) {
  window.addEventListener(event, FlushFragment);
}
document.addEventListener('visibilitychange', FlushFragment);
document.addEventListener('focusout', FlushFragment);
// A link opened or edited by hand replaces what was typed before it.
window.addEventListener('hashchange', () => {
  clearTimeout(timer);
  timer = null;
  pending.clear();
});
