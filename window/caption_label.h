#pragma once

#include <QLabel>

namespace kalvestro {

// A label that, when it sizes to its text, takes the size of every new caption. A result display
// also reads out its own caption: its accessible name is that caption and the value it shows.
class CaptionLabel : public QLabel {
  Q_OBJECT

 public:
  CaptionLabel(bool sizesToText, QWidget* parent);

  // From now on the accessible name reads "q = 1.29" for the spoken caption "q =" and the value
  // "1.29"; just "q =" while the label is blank.
  void SpeakAs(const QString& spokenCaption);
  void SetCaption(const QString& caption);

 private:
  void NameAfter(const QString& caption);

  bool sizesToText_;
  QString spokenCaption_;
};

}  // namespace kalvestro
