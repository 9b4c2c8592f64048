#pragma once

#include "harbor/app/Application.h"
#include "harbor/app/Form.h"
#include "harbor/app/Image.h"
#include "harbor/app/Timer.h"

using harbor::TApplication;
using harbor::TForm;
using harbor::TImage;
using harbor::TObject;
using harbor::TTimer;

// The window of seaslide. It draws nothing itself: the window paints the
// sea and the ship from their stored pictures, and each tick only hides the
// ship's control, moves it and shows it again.
class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);

  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TTimer* Timer1 = nullptr;

  void FormCreate(TObject& Sender);
  void Timer1Timer(TObject& Sender);
};
