// The URL's fragment as one set of named texts, shared by both views: each view writes its own
// names and leaves the other's.
export function FragmentTexts(hash = location.hash) {
  return new URLSearchParams(hash.replace(/^#/, ''));
}

// Sets each name to its text, or takes it out where the text is null or empty.
export function WriteFragment(changes) {
  const texts = FragmentTexts();
  for (const [name, text] of Object.entries(changes)) {
    if (text === null || text === '') {
      texts.delete(name);
    } else {
      texts.set(name, text);
    }
  }
  const fragment = texts.toString();
  history.replaceState(null, '', fragment === '' ? location.pathname + location.search
                                                 : '#' + fragment);
}
