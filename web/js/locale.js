// The decimal separator of the browser's language, as the window takes its desktop's. A language
// that is no tag ("C" where the desktop's locale is C.UTF-8, "", "x-bogus") has the point.
export function DecimalSeparator(language = navigator.language) {
  let parts;
  try {
    parts = new Intl.NumberFormat(language).formatToParts(1.5);
  } catch (error) {
    if (error instanceof RangeError) {
      return '.';
    }
    throw error;
  }
  const decimal = parts.find((part) => part.type === 'decimal');
  return decimal ? decimal.value : '.';
}
