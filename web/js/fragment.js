// The link keeps the inputs: the URL's fragment holds each entry's text under the entry's name,
// so a view can be bookmarked or sent, and opening it computes the same results.
import { FragmentTexts, WriteFragment } from './fragment_texts.js';

export function EntryTexts() {
  return FragmentTexts();
}

export function KeepInFragment(entries) {
  for (const entry of entries) {
    entry.addEventListener('input', () => WriteFragment({ [entry.id]: entry.value }));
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
