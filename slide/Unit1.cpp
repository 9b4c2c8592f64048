#include "Unit1.h"

#include "SlideResources.h"
#include "harbor/description/FormReader.h"

TForm1::TForm1(TApplication& application) : TForm(application, "TForm1") {
  Publish("Image1", Image1);
  Publish("Image2", Image2);
  Publish("Timer1", Timer1);
  Publish("FormCreate", &TForm1::FormCreate);
  Publish("Timer1Timer", &TForm1::Timer1Timer);
  LoadForm(*this, SlideResources(), "Form1.form");
}

void TForm1::FormCreate(TObject&) { Timer1->SetEnabled(true); }

// The control's place is read afresh at each test: hiding it can take the
// scroll bar away, and with it the scroll offset that its place includes.
void TForm1::Timer1Timer(TObject&) {
  if (Image2->Left() >= 410) {
    Image2->SetVisible(false);
    Image2->SetLeft(112);
    Timer1->SetEnabled(false);
    return;
  }
  Image2->SetVisible(false);
  if (Image2->Left() > 300) Image2->SetLeft(-200);
  Image2->SetLeft(Image2->Left() + 10);
  Image2->SetVisible(true);
}
