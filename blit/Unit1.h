#pragma once

#include <memory>

#include "harbor/app/Application.h"
#include "harbor/app/Form.h"
#include "harbor/app/Image.h"
#include "harbor/app/Timer.h"

using harbor::TApplication;
using harbor::TBitmap;
using harbor::TCloseAction;
using harbor::TForm;
using harbor::TImage;
using harbor::TObject;
using harbor::TRect;
using harbor::TTimer;

// The window of seablit. It composes the moving ship on the picture area of
// Image1 itself: the sea is laid down once, and each tick puts back the sea
// under the ship from a save-under buffer, moves the ship a pixel, saves the
// sea under its new place and draws it with its ground colour see-through.
class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);

  TImage* Image1 = nullptr;
  TTimer* Timer1 = nullptr;

  void FormActivate(TObject& Sender);
  void Timer1Timer(TObject& Sender);
  void FormClose(TObject& Sender, TCloseAction& Action);

  // The scene, in the order it is declared in: all empty until the first
  // activation builds it.
  std::unique_ptr<TBitmap> SeaBitmap;
  std::unique_ptr<TBitmap> ShipBitmap;
  std::unique_ptr<TBitmap> UnderBitmap;
  TRect ShipRect;
  TRect UnderRect;
  int ShipX = 0;
  int ShipY = 0;
  int ShipW = 0;
  int ShipH = 0;
};
