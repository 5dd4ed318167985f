// The decimal separator of the browser's language, as the window takes its desktop's.
export function DecimalSeparator(language = navigator.language) {
  const parts = new Intl.NumberFormat(language).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === 'decimal');
  return decimal ? decimal.value : '.';
}
