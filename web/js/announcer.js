// The one live region: a result display's caption and value, read out once per result.
export class Announcer {
  constructor(region) {
    this.region = region;
  }

  // The padding is for the eye: "   54.95" reads as "p(Riv.) = 54.95". A blank display says
  // nothing. The region is emptied first so that the same result, computed again, is read again.
  Announce(spokenCaption, caption) {
    const value = caption.trim();
    if (value === '') {
      return;
    }
    this.region.textContent = '';
    this.region.textContent = spokenCaption + ' ' + value;
  }
}
