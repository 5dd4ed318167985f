// WCAG 2's contrast between two colours, and the page's reading of a label's colour on its ground:
// the window's own when it is readable, else the same hue darkened as little as it takes.
// WCAG AA for text below 18 pt (14 pt bold): the window's labels are all below.
const kReadableContrast = 4.5;
const kFull = 255;

function Channels(hex) {
  return [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
}

function Hex(channels) {
  return '#' + channels.map((c) => c.toString(16).padStart(2, '0')).join('');
}

function Luminance(channels) {
  const linear = channels.map((c) => {
    const s = c / kFull;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

export function Contrast(colour, ground) {
  const [lighter, darker] = [Luminance(Channels(colour)), Luminance(Channels(ground))]
    .sort((a, b) => b - a);
  return (lighter + 0.05) / (darker + 0.05);
}

// On a light ground: the brightest colour of the same hue that reaches the contrast.
export function ReadableOn(colour, ground) {
  const channels = Channels(colour);
  for (let scale = kFull; scale > 0; --scale) {
    const darker = Hex(channels.map((c) => Math.round((c * scale) / kFull)));
    if (Contrast(darker, ground) >= kReadableContrast) {
      return darker;
    }
  }
  return '#000000';
}
