#pragma once

#include <QLabel>
#include <initializer_list>
#include <vector>

namespace kalvestro {

// A label that, when it sizes to its text, takes the size of every new caption. A result display
// also reads out its own caption: its accessible name is that caption and the value it shows.
class CaptionLabel : public QLabel {
  Q_OBJECT

 public:
  CaptionLabel(bool sizesToText, QWidget* parent);

  // From now on the accessible name reads "q = 1.29" for the spoken caption "q =" and the value
  // "1.29"; just "q =" while the label is blank. A screen reader speaks that reading whenever a
  // OneAnnouncement that holds the label ends.
  void SpeakAs(const QString& spokenCaption);
  void SetCaption(const QString& caption);

 private:
  friend class OneAnnouncement;

  void NameAfter(const QString& caption);

  bool sizesToText_;
  QString spokenCaption_;
  int announcementsHeld_ = 0;
};

// One calculation, one announcement of its result. While one of these stands, its displays'
// captions change as often as a handler writes them, blank and then the value, but their names
// change once, when it ends, and a screen reader then speaks each display's reading, changed or
// not: a search that finds nothing new still answers with the q it shows.
class OneAnnouncement {
 public:
  explicit OneAnnouncement(std::initializer_list<CaptionLabel*> displays);
  ~OneAnnouncement();
  OneAnnouncement(const OneAnnouncement&) = delete;
  OneAnnouncement& operator=(const OneAnnouncement&) = delete;

 private:
  std::vector<CaptionLabel*> displays_;
};

}  // namespace kalvestro
