// The link keeps the inputs: the URL's fragment holds each entry's text under the entry's name,
// so a view can be bookmarked or sent, and opening it computes the same results.
export function EntryTexts(hash = location.hash) {
  return new URLSearchParams(hash.replace(/^#/, ''));
}

export function KeepInFragment(entries) {
  const write = () => {
    const texts = new URLSearchParams();
    for (const entry of entries) {
      if (entry.value !== '') {
        texts.set(entry.id, entry.value);
      }
    }
    const fragment = texts.toString();
    history.replaceState(null, '', fragment === '' ? location.pathname + location.search
                                                   : '#' + fragment);
  };
  for (const entry of entries) {
    entry.addEventListener('input', write);
  }
}

// Fills the entries from the fragment and presses what they feed: q, d, then p(Riv.).
export function RestoreFromFragment(form1, texts) {
  const fill = (entry) => {
    const text = texts.get(entry.id);
    if (text !== null) {
      entry.value = text;
    }
    return text !== null;
  };
  const threshold = fill(form1.Text1);
  const index = [form1.Text3, form1.Text4, form1.Text6].map(fill).some((filled) => filled);
  if (threshold) {
    form1.Command1_Click();
  }
  if (index) {
    form1.Command3_Click();
  }
  if (threshold && index) {
    form1.Command4_Click();
  }
}
