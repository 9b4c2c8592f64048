/*
 * Builds message boxes from many texts, fonts, screen sizes and captions and checks their geometry
 * and their pixels. Each test constructs a MessageBoxView and reads its rectangles and lines;
 * where pixels matter, it paints the view into a bitmap and reads that back row by row. Ink and
 * changes are gathered as the rectangle around the matching pixels, so the checks need no
 * reference pictures or exact glyph shapes.
 */
#include <gtest/gtest.h>

#include "Pictures.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFallback.h"
#include "harbor/text/ShapedText.h"
#include "harbor/widgets/MessageBoxView.h"

namespace harbor {
namespace {

using testing::MakeFilled;

// Outer contains inner when joining them adds nothing: 10 to 20 joined with 0 to 50 is still 0 to
// 50, but 10 to 60 stretches it to 0 to 60.
bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Union(outer) == outer;
}

// Right and Bottom are edges just past the last pixel, not sizes: a 75 x 23 rectangle at 10,20
// reads 10,20-85,43.
std::string Show(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}

// Sizes the picture to the client and fills it before painting, so nothing from an earlier use of
// the bitmap can pass for this view's output. The reference returned is the caller's own picture.
TBitmap& Painted(const MessageBoxView& view, TBitmap& picture) {
  MakeFilled(picture, view.ClientSize().Width, view.ClientSize().Height, 0);
  view.Paint(picture);
  return picture;
}

class MessageBoxViewTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so no test shares this font. It outlives the
  // views, which are locals of the test body.
  std::unique_ptr<Font> font_ = Font::Open("MS Sans Serif", 11);
};

TEST_F(MessageBoxViewTest, GrowsWiderThenTallerWithItsText) {
  std::string text = "Harbour";
  const TSize first = MessageBoxView(*font_, text).ClientSize();
  TSize before = first;
  std::size_t lines_before = 1;
  for (int words = 2; words <= 40; ++words) {
    text += " Harbour";
    const MessageBoxView view(*font_, text);
    const TSize size = view.ClientSize();
    EXPECT_GE(view.Lines().size(), lines_before) << words << " words";
    EXPECT_GE(size.Height, before.Height) << words << " words";
    // Widths are compared only between boxes with the same number of lines; when a word opens a
    // new line, only the line count and the height must not shrink.
    if (view.Lines().size() == lines_before) {
      EXPECT_GE(size.Width, before.Width) << words << " words";
    }
    EXPECT_LE(view.TextRect().Width(), view.MaxTextWidth()) << words << " words";
    before = size;
    lines_before = view.Lines().size();
  }
  // Forty words must have wrapped to at least four lines, or the loop would hardly have tested
  // growth in height.
  EXPECT_GT(lines_before, 3u);
  EXPECT_GT(before.Height, first.Height);
}

TEST_F(MessageBoxViewTest, LaysOutEveryPartInsideTheClient) {
  // The empty text, explicit line breaks, and runs of 200 and 300 letters without a space, which
  // have to be cut inside the word to keep within the width.
  const std::string texts[] = {
      "",
      "Bitmap image is not valid.",
      "System Error.  Code: 2.\r\nThe system cannot find the file specified.",
      "Не удается найти указанный файл: " + std::string(300, 'x') + ".",
      std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(200, 'c'),
  };
  for (const std::string& text : texts) {
    const MessageBoxView view(*font_, text);
    const TRect client = Bounds(0, 0, view.ClientSize().Width, view.ClientSize().Height);
    for (const TRect& part : {view.IconRect(), view.OkButtonRect(), view.TextRect()})
      EXPECT_TRUE(Inside(part, client)) << Show(part) << " in " << Show(client) << ": " << text;
    EXPECT_FALSE(view.OkButtonRect().Intersects(view.TextRect())) << text;
    EXPECT_FALSE(view.OkButtonRect().Intersects(view.IconRect())) << text;
    EXPECT_FALSE(view.TextRect().Intersects(view.IconRect())) << text;
    // Compares the margins left and right of the button. One pixel of difference is allowed
    // because an odd remainder can't be halved: a 75 wide button in 200 leaves 125, so 62 and 63.
    EXPECT_LE(std::abs(view.OkButtonRect().Left - (client.Right - view.OkButtonRect().Right)), 1)
        << "button centred: " << text;
    // The text area is exactly as high as its lines, with no padding counted in; a view without
    // lines must therefore have one of height 0.
    EXPECT_EQ(int(view.Lines().size()) * view.LineHeight(), view.TextRect().Height()) << text;
    for (const std::string& line : view.Lines())
      EXPECT_LE(font_->TextWidth(line), view.MaxTextWidth()) << line;
  }
}

TEST_F(MessageBoxViewTest, MeasuresGrowWithTheFont) {
  const auto large = Font::Open("MS Sans Serif", 14);
  // The sizes at 14 are those at 11 times 14/11, rounded: 75 gives 95.45, so 95, and 23 gives
  // 29.27, so 29. The icon below follows suit, 32 giving 40.7, so 41.
  const std::pair<const Font*, TSize> cases[] = {{font_.get(), {75, 23}}, {large.get(), {95, 29}}};
  for (const auto& [font, button] : cases) {
    const MessageBoxView view(*font, "Stream read error.");
    EXPECT_EQ(view.OkButtonRect().Width(), button.Width) << font->PixelSize();
    EXPECT_EQ(view.OkButtonRect().Height(), button.Height) << font->PixelSize();
  }
  EXPECT_EQ(MessageBoxView(*font_, "").IconRect().Width(), 32);
  EXPECT_EQ(MessageBoxView(*large, "").IconRect().Width(), 41);
}

TEST_F(MessageBoxViewTest, PaintsTheFaceTheIconAndTheText) {
  const MessageBoxView view(*font_, "Bitmap image is not valid.");
  TBitmap picture;
  Painted(view, picture);
  const TRect icon = view.IconRect();
  const auto at = [&](int x, int y) { return picture.ScanLine(y)[x]; };
  EXPECT_EQ(at(0, 0), PixelOf(clBtnFace));
  EXPECT_EQ(at(picture.Width() - 1, picture.Height() - 1), PixelOf(clBtnFace));
  // A white cross on a red disc: white where the strokes cross, red between
  // the arms.
  const int cx = icon.Left + icon.Width() / 2 - 1;
  // With an icon 32 high this is its row 15, the upper of the two middle rows; cx is likewise the
  // left of the two middle columns.
  const int cy = icon.Top + icon.Height() / 2 - 1;
  EXPECT_EQ(at(cx, cy), 0x00FFFFFFu);
  // In the centre column but 5 rows below the icon's top, above where the strokes meet. In a pixel
  // 0x00RRGGBB the shift by 16 leaves red, and the low 16 bits are green and blue.
  const Pixel between_arms = at(cx, icon.Top + 5);
  EXPECT_GE(between_arms >> 16, 200u) << std::hex << between_arms;
  EXPECT_LE(between_arms & 0xFFFF, 0x1010u) << std::hex << between_arms;
  // The text is dark ink on the face.
  bool inked = false;
  const TRect text = view.TextRect();
  // One dark pixel is enough. Only the low byte, blue, is tested, which is low in dark ink and
  // high in the light face colour.
  for (int y = text.Top; y < text.Bottom; ++y)
    for (int x = text.Left; x < text.Right; ++x) inked = inked || (at(x, y) & 0xFF) < 0x40;
  EXPECT_TRUE(inked);
}

TEST_F(MessageBoxViewTest, PressingChangesOnlyTheButton) {
  MessageBoxView view(*font_, "Stream read error.");
  TBitmap released;
  Painted(view, released);
  // This changes the view in place, so the released picture has to be painted before it.
  view.SetButtonPressed(true);
  TBitmap pressed;
  Painted(view, pressed);
  TRect changed;
  for (int y = 0; y < pressed.Height(); ++y)
    for (int x = 0; x < pressed.Width(); ++x)
      if (pressed.ScanLine(y)[x] != released.ScanLine(y)[x])
        changed = changed.Union(Bounds(x, y, 1, 1));
  // Without this, a press that painted nothing new could go unnoticed.
  EXPECT_FALSE(changed.IsEmpty());
  EXPECT_TRUE(Inside(changed, view.OkButtonRect())) << Show(changed);
  // The default button keeps its black outline either way.
  const TRect b = view.OkButtonRect();
  // Right and Bottom lie just outside the button, so its last column and row are one less.
  for (const TBitmap* p : {&released, &pressed}) {
    EXPECT_EQ(p->ScanLine(b.Top)[b.Left], PixelOf(clBlack));
    EXPECT_EQ(p->ScanLine(b.Bottom - 1)[b.Right - 1], PixelOf(clBlack));
  }
}

TEST_F(MessageBoxViewTest, PaintsWhatFitsIntoAPictureOfAnotherSize) {
  const MessageBoxView view(*font_, "System Error.  Code: 2.\r\nThe system cannot find the file.");
  TBitmap full;
  Painted(view, full);
  // An empty picture, a single pixel, a narrow one and a low one. For 0 x 0 no pixel is compared;
  // Paint only has to return.
  const std::pair<int, int> sizes[] = {{0, 0}, {1, 1}, {20, 200}, {300, 10}};
  for (const auto& [width, height] : sizes) {
    TBitmap picture;
    MakeFilled(picture, width, height, 0);
    view.Paint(picture);
    // Only the area both pictures share is compared, at equal coordinates, so the box must be cut
    // off rather than scaled or laid out anew.
    for (int y = 0; y < std::min(height, full.Height()); ++y)
      for (int x = 0; x < std::min(width, full.Width()); ++x)
        ASSERT_EQ(picture.ScanLine(y)[x], full.ScanLine(y)[x])
            << width << "x" << height << " at " << x << "," << y;
  }
}

// The columns of a painted box that hold dark ink, between two rows.
TRect InkIn(const TBitmap& picture, const TRect& area) {
  // Stays empty when no pixel's low byte is below 0x60, which callers can test with IsEmpty. The
  // area must lie within the picture, as rows are indexed without clipping.
  TRect ink;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if ((picture.ScanLine(y)[x] & 0xFF) < 0x60) ink = ink.Union(Bounds(x, y, 1, 1));
  return ink;
}

// A long message grows the box wider before taller, as a desktop's boxes
// keep their shape, and never beyond the room the screen leaves; where
// even the widest box is too low for it, its middle gives way to "…", the
// start and the end of the message kept.
TEST_F(MessageBoxViewTest, ALongMessageWidensTheBoxThenLosesItsMiddleToFitTheScreen) {
  std::string path;
  // Gives 10 names of 8 bytes, 90 of 9 and 400 of 10, 4890 bytes in all with no space to break at.
  for (int i = 0; i < 500; ++i) path += "/folder" + std::to_string(i);
  const std::string text = "Cannot open file \"" + path + "/sea.bmp\". No such file or directory.";
  ASSERT_GT(text.size(), 4800u);
  struct Case {
    const char* name;
    TSize room;
    bool elided;
  };
  const Case cases[] = {{"a 1920 x 1080 screen", {1920, 1080}, false},
                        {"a 640 x 480 screen", {640, 480}, true},
                        {"a screen of 300 x 200", {300, 200}, true}};
  // The width limit of a box given no room, the baseline for whether a long message widened it.
  const int readable = MessageBoxView(*font_, "Short.").MaxTextWidth();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MessageBoxView view(*font_, text, {.Room = c.room});
    EXPECT_LE(view.ClientSize().Width, c.room.Width);
    EXPECT_LE(view.ClientSize().Height, c.room.Height);
    if (c.room.Width > 2 * readable) {
      EXPECT_GT(view.MaxTextWidth(), readable) << "the box did not grow wider";
    }
    // Wrapping drops the space at a break, so one is put back after each line and phrases that
    // span lines can be found. The last line gets one too, hence the space that ends "directory. "
    // below.
    std::string joined;
    for (const std::string& line : view.Lines()) joined += line + " ";
    EXPECT_EQ(joined.find("\u2026") != std::string::npos, c.elided) << joined;
    EXPECT_TRUE(joined.starts_with("Cannot open file")) << joined;
    EXPECT_TRUE(joined.ends_with("No such file or directory. ")) << joined;
    for (const std::string& line : view.Lines())
      EXPECT_LE(font_->TextWidth(line), view.MaxTextWidth()) << line;
  }
  // A message that fits keeps its readable width.
  EXPECT_EQ(MessageBoxView(*font_, "Bitmap image is not valid.", {.Room = {1920, 1080}})
                .MaxTextWidth(),
            readable);
}

// In a right-to-left language the box is mirrored: the icon at the right,
// the lines aligned right beside it; the button stays in the middle.
TEST_F(MessageBoxViewTest, ARightToLeftInterfaceMirrorsTheBox) {
  const std::string text = "Cannot open file \"/home/sea.bmp\". No such file or directory.";
  const MessageBoxView plain(*font_, text);
  const MessageBoxView mirrored(*font_, text, {.Room = {}, .Mirrored = true});
  const int width = mirrored.ClientSize().Width;
  EXPECT_EQ(mirrored.ClientSize(), plain.ClientSize());
  // Moving by width - Right - Left swaps the margins: in a box 300 wide, an icon from 11 to 43
  // moves by 246 to 257 to 289, again 11 from the edge.
  EXPECT_EQ(mirrored.IconRect(), plain.IconRect().Offset(width - plain.IconRect().Right -
                                                         plain.IconRect().Left, 0));
  EXPECT_LT(mirrored.TextRect().Right, mirrored.IconRect().Left);
  EXPECT_EQ(mirrored.OkButtonRect(), plain.OkButtonRect());
  TBitmap picture;
  Painted(mirrored, picture);
  const TRect text_area = mirrored.TextRect();
  const TRect ink = InkIn(picture, text_area);
  // The slack of 2 pixels leaves room for faint glyph edges, which InkIn does not count.
  EXPECT_GE(ink.Right, text_area.Right - 2) << "the lines are not aligned right";
}

// The button says what it is given, in whatever script: no box drawn.
TEST_F(MessageBoxViewTest, TheButtonSaysItsCaptionInAnyScript) {
  // Declared before the font that is given its address, so it is destroyed after it. This one
  // fallback has to serve all three captions, the Hebrew one included.
  FontFallback fallback("zh-cn");
  const auto font = Font::Open("MS Sans Serif", 11, &fallback);
  for (const char* caption : {"\u786E\u5B9A", "\u05D0\u05D9\u05E9\u05D5\u05E8", "OK"}) {
    SCOPED_TRACE(caption);
    const MessageBoxView view(*font, "Stream read error.", {.Room = {}, .Mirrored = false, .ButtonCaption = caption});
    const ShapedText shaped(*font, caption);
    // Glyph 0 is the box for a missing character. The painted pixels can't tell it from a letter,
    // so the caption is shaped separately with the same font.
    for (const ShapedText::Glyph& glyph : shaped.Glyphs()) EXPECT_NE(glyph.Index, 0u);
    TBitmap picture;
    Painted(view, picture);
    // The inset leaves out the button's black outline, which would count as ink even if no caption
    // were drawn.
    EXPECT_FALSE(InkIn(picture, view.OkButtonRect().Inset(5)).IsEmpty());
  }
}

}  // namespace
}  // namespace harbor
