#include "Unit1.h"

#include "BlitResources.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/description/FormReader.h"

using namespace harbor;

TForm1::TForm1(TApplication& application) : TForm(application, "TForm1") {
  Publish("Image1", Image1);
  Publish("Timer1", Timer1);
  Publish("FormActivate", &TForm1::FormActivate);
  Publish("Timer1Timer", &TForm1::Timer1Timer);
  Publish("FormClose", &TForm1::FormClose);
  LoadForm(*this, BlitResources(), "Form1.form");
}

void TForm1::FormActivate(TObject&) {
  SeaBitmap = std::make_unique<TBitmap>();
  ShipBitmap = std::make_unique<TBitmap>();
  UnderBitmap = std::make_unique<TBitmap>();

  LoadFromFile(*SeaBitmap, "sea.bmp");
  Image1->Canvas().Draw(0, 0, *SeaBitmap);

  LoadFromFile(*ShipBitmap, "ship.bmp");
  // The ship's ground is keyed on its pixel (1, 1), not the corner, which a
  // frame or an outline may cover. A ship too small to have that pixel gets
  // a key that matches nothing, and is drawn whole.
  ShipBitmap->SetTransparent(true);
  ShipBitmap->SetTransparentColor(ShipBitmap->Canvas().Pixels(1, 1));

  ShipW = ShipBitmap->Width();
  ShipH = ShipBitmap->Height();
  UnderBitmap->SetWidth(ShipW);
  UnderBitmap->SetHeight(ShipH);
  UnderBitmap->SetPalette(SeaBitmap->Palette());
  UnderBitmap->Canvas().SetCopyMode(cmSrcCopy);
  UnderRect = Rect(0, 0, ShipW, ShipH);

  // The ship starts wholly left of the area; it first shows on the first tick.
  ShipX = -ShipW;
  ShipY = 100;
  ShipRect = Rect(ShipX, ShipY, ShipX + ShipW, ShipY + ShipH);
  UnderBitmap->Canvas().CopyRect(UnderRect, SeaBitmap->Canvas(), ShipRect);
}

void TForm1::Timer1Timer(TObject&) {
  if (!SeaBitmap || !ShipBitmap || !UnderBitmap) return;
  TCanvas& area = Image1->Canvas();
  area.Draw(ShipX, ShipY, *UnderBitmap);

  ShipX = ShipX + 1;
  // Strictly greater: at the width itself the ship lies just past the edge,
  // and is restored away by the next tick before it jumps back.
  if (ShipX > Image1->Width()) ShipX = -ShipW;
  ShipRect = Rect(ShipX, ShipY, ShipX + ShipW, ShipY + ShipH);

  UnderBitmap->Canvas().CopyRect(UnderRect, SeaBitmap->Canvas(), ShipRect);
  area.Draw(ShipX, ShipY, *ShipBitmap);
}

void TForm1::FormClose(TObject&, TCloseAction&) {
  SeaBitmap.reset();
  ShipBitmap.reset();
  UnderBitmap.reset();
}
