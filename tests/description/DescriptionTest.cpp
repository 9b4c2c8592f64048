/*
 * Checks the text descriptions of windows at two levels. ParseDescription is tested alone, for the
 * tree of objects and settings it builds and for its errors about syntax. Then whole forms are
 * created from descriptions through TApplication on a headless display, which brings in errors
 * about classes, settings, handlers and pictures, and the defaults. Both kinds of error arrive as
 * EDescriptionError, and their messages are compared in full, so a change of wording or of the
 * reported line fails here.
 */
#include <gtest/gtest.h>

#include "support/TestForm.h"
#include "harbor/description/Description.h"

namespace harbor::testing {
namespace {

TEST(Description, ReadsObjectsSettingsAndNesting) {
  const Description d = ParseDescription(R"(# a window
Form1: TForm1
  Left = -12
  Caption = "Say \"hi\" \\ Привет"
  OnClose = FormClose

  Image1: TImage
    Width = 326
  Timer1: TTimer
)",
                                         "Form1.form");
  const DescriptionObject& root = d.Root;
  EXPECT_EQ(root.Name, "Form1");
  EXPECT_EQ(root.ClassName, "TForm1");
  // Stops the test if the count is wrong, since the lines below index into the list. Settings are
  // expected in the order written.
  ASSERT_EQ(root.Settings.size(), 3u);
  EXPECT_EQ(root.Settings[0].Key, "Left");
  EXPECT_EQ(root.Settings[0].Value.Integer, -12);
  EXPECT_EQ(root.Settings[0].Line, 3);
  EXPECT_EQ(root.Settings[1].Value.Type, DescriptionValue::Kind::String);
  EXPECT_EQ(root.Settings[1].Value.Text, "Say \"hi\" \\ Привет");
  EXPECT_EQ(root.Settings[2].Value.Type, DescriptionValue::Kind::Identifier);
  EXPECT_EQ(root.Settings[2].Value.Text, "FormClose");
  ASSERT_EQ(root.Children.size(), 2u);
  EXPECT_EQ(root.Children[0].Name, "Image1");
  EXPECT_EQ(root.Children[0].Settings.at(0).Value.Integer, 326);
  EXPECT_EQ(root.Children[1].ClassName, "TTimer");
  EXPECT_EQ(root.Children[1].Line, 9);
}

TEST(Description, NamesTheFileAndLineOfWhatItCannotRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "F.form:1: the description is empty"},
      {"  Form1: TForm1\n", "F.form:1: the first object must not be indented"},
      {"Form1: TForm1\n\tLeft = 1\n", "F.form:2: indent with spaces, not tabs"},
      {"Form1: TForm1\n  Left =\n", "F.form:2: a setting needs a value"},
      {"Form1: TForm1\n  Left = 1x\n", "F.form:2: \"1x\" is not a number, a \"string\" or a name"},
      {"Form1: TForm1\n  Caption = \"open\n", "F.form:2: the string has no closing quote"},
      {"Form1: TForm1\n  Caption = \"a\" b\n", "F.form:2: nothing may follow the closing quote"},
      {"Form1: TForm1\n  Left = 1\n    Top = 2\n", "F.form:3: inconsistent indentation"},
      {"Form1 TForm1\n", "F.form:1: expected \"Name: Class\" or \"Setting = value\""},
      {"Form1: TForm1\nForm2: TForm1\n", "F.form:2: only one top-level object is allowed"},
      {"1Form: TForm1\n", "F.form:1: \"1Form\" is not a name"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseDescription(text, "F.form");
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "read without error: " << text;
    } catch (const EDescriptionError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

// Tries to create a TTestForm from the description and returns the message of the error. Each call
// makes its own display and application, so no case can affect the next. Only EDescriptionError is
// caught; any other exception escapes and fails the test.
std::string FormError(const std::string& description) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "t");
  try {
    application.CreateForm<TTestForm>(description);
  } catch (const EDescriptionError& e) {
    return e.Message();
  }
  // Matches none of the expected messages, so a description that is wrongly accepted shows up as a
  // plain mismatch.
  return "no error";
}

TEST(FormReader, RejectsWhatTheProgramDoesNotKnowNamingTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"Form1: TOther\n", "Test.form:1: the window is a TOther, but the program makes a TTestForm"},
      {"Form1: TTestForm\n  Colour = clRed\n", "Test.form:2: TForm has no setting Colour"},
      {"Form1: TTestForm\n  Color = clPuce\n",
       "Test.form:2: Color takes one of clBlack, clWhite, clBtnFace, clWindow, clWindowText, "
       "clBtnText, clBtnShadow, clBtnHighlight"},
      {"Form1: TTestForm\n  OnClose = Tick\n",
       "Test.form:2: TTestForm has no handler Tick for OnClose"},
      {"Form1: TTestForm\n  OnActivate = Missing\n",
       "Test.form:2: TTestForm has no handler Missing for OnActivate"},
      // Nothing would fire it: a window's loss of activation is not an event
      // of the form.
      {"Form1: TTestForm\n  OnDeactivate = Activate\n",
       "Test.form:2: TForm has no setting OnDeactivate"},
      {"Form1: TTestForm\n  Caption = 5\n", "Test.form:2: Caption takes a \"string\""},
      {"Form1: TTestForm\n  Button1: TButton\n", "Test.form:2: unknown class TButton"},
      {"Form1: TTestForm\n  Image1: TImage\n    Interval = 5\n",
       "Test.form:3: TImage has no setting Interval"},
      {"Form1: TTestForm\n  Timer1: TTimer\n    Left = 5\n",
       "Test.form:3: TTimer has no setting Left"},
      {"Form1: TTestForm\n  Timer1: TImage\n",
       "Test.form:2: TTestForm's field Timer1 is not a TImage"},
      {"Form1: TTestForm\n  Image1: TImage\n  Image1: TImage\n",
       "Test.form:3: the name Image1 is used twice"},
      {"Form1: TTestForm\n  Image1: TImage\n    Picture = \"none.bmp\"\n",
       "Test.form:3: no picture \"none.bmp\" is stored with the program"},
      {"Form1: TTestForm\n  Image1: TImage\n    Stretch = true\n",
       "Test.form:3: Stretch = true is not supported"},
      {"Form1: TTestForm\n  Left = 99999999999\n", "Test.form:2: Left is out of range"},
  };
  for (const auto& [description, message] : cases) EXPECT_EQ(FormError(description), message);
}

// The description names the form and one image but gives no settings, so every value checked here
// is a default.
TEST(FormReader, TakesTheDefaultsForWhatIsNotGiven) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "t");
  auto& form = application.CreateForm<TTestForm>("Form1: TTestForm\n  Image1: TImage\n");
  EXPECT_EQ(form.BorderStyle(), TBorderStyle::bsSizeable);
  EXPECT_TRUE(form.Scaled());
  EXPECT_TRUE(form.AutoScroll());
  EXPECT_EQ(form.Color(), clBtnFace);
  // The image is created and bound to the form's field of the same name. The test must stop if it
  // isn't, because the next lines go through the pointer.
  ASSERT_NE(form.Image1, nullptr);
  EXPECT_EQ(form.Image1->Picture(), nullptr);
  EXPECT_FALSE(form.Image1->Transparent());
  // Looks at the window on the display, not the form, to see that the default border style got
  // through to it.
  EXPECT_TRUE(display.Window(form.Handle()).Params.Sizeable);
}

}  // namespace
}  // namespace harbor::testing
