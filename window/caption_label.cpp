#include "window/caption_label.h"

#include "window/announcer.h"

namespace kalvestro {

CaptionLabel::CaptionLabel(bool sizesToText, QWidget* parent)
    : QLabel(parent), sizesToText_(sizesToText) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CaptionLabel::SpeakAs(const QString& spokenCaption) {
  spokenCaption_ = spokenCaption;
  NameAfter(text());
}

void CaptionLabel::SetCaption(const QString& caption) {
  setText(caption);
  if (sizesToText_) {
    adjustSize();
  }
  if (announcementsHeld_ == 0) {
    NameAfter(caption);
  }
}

void CaptionLabel::NameAfter(const QString& caption) {
  if (spokenCaption_.isEmpty()) {
    return;
  }
  // Padding is for the eye: "   54.95" reads as "p(Riv.) = 54.95". Setting the name sends the
  // name-change event, for every new value and every blanking, even to the same name; Orca drops
  // a label's name changes, though, so what it speaks is the announcement.
  const QString value = caption.trimmed();
  setAccessibleName(value.isEmpty() ? spokenCaption_ : spokenCaption_ + u' ' + value);
}

OneAnnouncement::OneAnnouncement(std::initializer_list<CaptionLabel*> displays)
    : displays_(displays) {
  for (CaptionLabel* display : displays_) {
    ++display->announcementsHeld_;
  }
}

OneAnnouncement::~OneAnnouncement() {
  for (CaptionLabel* display : displays_) {
    if (--display->announcementsHeld_ == 0) {
      display->NameAfter(display->text());
      if (!display->spokenCaption_.isEmpty()) {
        Announcer::Of(display)->Announce(display->accessibleName());
      }
    }
  }
}

}  // namespace kalvestro
