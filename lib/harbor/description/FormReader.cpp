/*
 * Builds a form from its stored text description: LoadForm finds and parses the text, FormReader
 * walks the resulting tree, and a Setting wraps each key and value on its way to the apply
 * function for the form, image or timer. Those functions pick by key and call a typed getter of
 * Setting, which checks the value's kind and throws with the setting's line when it doesn't fit.
 * The form's settings come first, then its children in order, then scaling, the window and
 * OnCreate. Nothing here undoes settings already applied when a later one throws.
 */
#include "harbor/description/FormReader.h"

#include <array>
#include <functional>
#include <set>
#include <utility>

#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/description/Description.h"
#include "harbor/app/Form.h"
#include "harbor/app/Image.h"
#include "harbor/description/Scaling.h"
#include "harbor/app/Timer.h"

namespace harbor {

namespace {

// One setting being applied, with what is needed to say where it went wrong.
class Setting {
 public:
  // Keeps references only, so it must not outlive the description, the reader or the form; it is
  // made as a temporary for one apply call.
  Setting(const DescriptionSetting& setting, const FormReader& reader, const TForm& form,
          const std::string& file)
      : setting_(setting), reader_(reader), form_(form), file_(file) {}

  const std::string& Key() const { return setting_.Key; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw DescriptionError(file_, setting_.Line, what);
  }

  int Integer() const {
    if (setting_.Value.Type != DescriptionValue::Kind::Integer)
      Fail(Key() + " takes a number");
    // Values are parsed as 64 bits; checking before the cast keeps a number such as 3000000000
    // from turning into a negative int.
    if (setting_.Value.Integer < INT32_MIN || setting_.Value.Integer > INT32_MAX)
      Fail(Key() + " is out of range");
    return int(setting_.Value.Integer);
  }

  const std::string& String() const {
    if (setting_.Value.Type != DescriptionValue::Kind::String)
      Fail(Key() + " takes a \"string\"");
    return setting_.Value.Text;
  }

  // Returns the value paired with the identifier. A miss, or a value that isn't an identifier,
  // falls through to an error listing the accepted names: Visible = yes gives "Visible takes one
  // of true, false".
  template <class E, std::size_t N>
  E Choice(const std::array<std::pair<const char*, E>, N>& choices) const {
    if (setting_.Value.Type == DescriptionValue::Kind::Identifier)
      for (const auto& [name, value] : choices)
        if (setting_.Value.Text == name) return value;
    std::string names;
    for (const auto& choice : choices) names += std::string(names.empty() ? "" : ", ") + choice.first;
    Fail(Key() + " takes one of " + names);
  }

  bool Boolean() const {
    return Choice(std::array<std::pair<const char*, bool>, 2>{{{"true", true}, {"false", false}}});
  }

  TColor Color() const {
    static constexpr std::array<std::pair<const char*, TColor>, 8> kColors{{
        {"clBlack", clBlack},
        {"clWhite", clWhite},
        {"clBtnFace", clBtnFace},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clBtnText", clBtnText},
        {"clBtnShadow", clBtnShadow},
        {"clBtnHighlight", clBtnHighlight},
    }};
    // A number is taken as the raw color value, within the range of int; anything else must be one
    // of the names above.
    if (setting_.Value.Type == DescriptionValue::Kind::Integer) return TColor(Integer());
    return Choice(kColors);
  }

  // The reader returns an empty handler for an unknown name; turning that into an error here gives
  // it the setting's line.
  TNotifyEvent NotifyHandler() const {
    TNotifyEvent handler = reader_.NotifyHandler(HandlerName());
    if (!handler) Fail(UnknownHandler());
    return handler;
  }

  TCloseEvent CloseHandler() const {
    TCloseEvent handler = reader_.CloseHandler(HandlerName());
    if (!handler) Fail(UnknownHandler());
    return handler;
  }

  // Each call loads a new bitmap, which the caller owns, so two images naming the same resource
  // get separate ones.
  std::unique_ptr<TBitmap> Picture() const {
    const Resource* resource = FindResource(reader_.Resources(), String());
    if (!resource) Fail("no picture \"" + String() + "\" is stored with the program");
    auto picture = std::make_unique<TBitmap>();
    LoadFromBytes(*picture, resource->Bytes);
    return picture;
  }

 private:
  const std::string& HandlerName() const {
    if (setting_.Value.Type != DescriptionValue::Kind::Identifier)
      Fail(Key() + " takes the name of a handler");
    return setting_.Value.Text;
  }
  std::string UnknownHandler() const {
    return form_.ClassName() + " has no handler " + setting_.Value.Text + " for " + Key();
  }

  const DescriptionSetting& setting_;
  const FormReader& reader_;
  const TForm& form_;
  const std::string& file_;
};

// Replaces one of the four bounds and passes the rest back as they are: Left = 8 on a control 100
// wide passes 100 on as the width. Image settings end up here last, so an unknown key is reported
// as TImage's.
void ApplyCommonBounds(TControl& control, const Setting& s) {
  const TRect r = control.BoundsRect();
  if (s.Key() == "Left") return control.SetBounds(s.Integer(), r.Top, r.Width(), r.Height());
  if (s.Key() == "Top") return control.SetBounds(r.Left, s.Integer(), r.Width(), r.Height());
  if (s.Key() == "Width") return control.SetBounds(r.Left, r.Top, s.Integer(), r.Height());
  if (s.Key() == "Height") return control.SetBounds(r.Left, r.Top, r.Width(), s.Integer());
  s.Fail("TImage has no setting " + s.Key());
}

void ApplyImageSetting(TImage& image, const Setting& s) {
  if (s.Key() == "Picture") return image.SetPicture(s.Picture());
  if (s.Key() == "Transparent") return image.SetTransparent(s.Boolean());
  if (s.Key() == "Visible") return image.SetVisible(s.Boolean());
  // Pictures are always shown unscaled at the top-left corner.
  if (s.Key() == "Stretch" || s.Key() == "Center") {
    if (s.Boolean()) s.Fail(s.Key() + " = true is not supported");
    return;
  }
  ApplyCommonBounds(image, s);
}

void ApplyTimerSetting(TTimer& timer, const Setting& s) {
  if (s.Key() == "Interval") {
    // Refused before the cast, since -1 would become 4294967295 as a 32-bit unsigned.
    if (s.Integer() < 0) s.Fail("Interval can't be negative");
    return timer.SetInterval(unsigned(s.Integer()));
  }
  if (s.Key() == "Enabled") return timer.SetEnabled(s.Boolean());
  if (s.Key() == "OnTimer") return timer.SetOnTimer(s.NotifyHandler());
  s.Fail("TTimer has no setting " + s.Key());
}

// Gets the keys that start with "Font." from ApplyFormSetting, so an unknown one is reported
// against TForm.
void ApplyFontSetting(TFont& font, const Setting& s) {
  if (s.Key() == "Font.Name") font.Name = s.String();
  else if (s.Key() == "Font.Height") font.Height = s.Integer();
  else if (s.Key() == "Font.Color") font.Color = s.Color();
  // The character set of a font named by family is whatever the free
  // substitute covers (all of Unicode that it has); the name is checked only.
  else if (s.Key() == "Font.Charset") s.Choice(std::array<std::pair<const char*, int>, 3>{
      {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}, {"RUSSIAN_CHARSET", 204}}});
  else s.Fail("TForm has no setting " + s.Key());
}

// BoundsRect is read anew for each setting, so a Width that follows a Left is applied on top of
// it.
void ApplyFormSetting(TForm& form, const Setting& s) {
  const TRect r = form.BoundsRect();
  const std::string& key = s.Key();
  if (key == "Left") form.SetBounds(s.Integer(), r.Top, r.Width(), r.Height());
  else if (key == "Top") form.SetBounds(r.Left, s.Integer(), r.Width(), r.Height());
  else if (key == "Width") form.SetBounds(r.Left, r.Top, s.Integer(), r.Height());
  else if (key == "Height") form.SetBounds(r.Left, r.Top, r.Width(), s.Integer());
  else if (key == "Caption") form.SetCaption(s.String());
  else if (key == "Color") form.SetColor(s.Color());
  else if (key == "PixelsPerInch") form.SetPixelsPerInch(s.Integer());
  else if (key == "TextHeight") form.SetTextHeight(s.Integer());
  else if (key == "Scaled") form.SetScaled(s.Boolean());
  else if (key == "AutoScroll") form.SetAutoScroll(s.Boolean());
  else if (key == "BorderStyle")
    form.SetBorderStyle(s.Choice(std::array<std::pair<const char*, TBorderStyle>, 4>{
        {{"bsNone", TBorderStyle::bsNone},
         {"bsSingle", TBorderStyle::bsSingle},
         {"bsSizeable", TBorderStyle::bsSizeable},
         {"bsDialog", TBorderStyle::bsDialog}}}));
  else if (key == "OnCreate") form.OnCreate = s.NotifyHandler();
  else if (key == "OnActivate") form.OnActivate = s.NotifyHandler();
  else if (key == "OnClose") form.OnClose = s.CloseHandler();
  else if (key.starts_with("Font.")) ApplyFontSetting(form.Font(), s);
  else s.Fail("TForm has no setting " + key);
}

[[noreturn]] void Fail(const Description& description, int line, const std::string& what) {
  throw DescriptionError(description.FileName, line, what);
}

}  // namespace

FormReader::FormReader(TForm& form, std::span<const Resource> resources,
                       const Description& description)
    : form_(form), resources_(resources), description_(description) {}

// The class is checked before the form is touched. The name must be set before children are read,
// because ReadChild compares theirs with it. The form's own settings go first even where the text
// puts an object before them, since the parser keeps the two in separate lists.
void FormReader::Read() {
  const DescriptionObject& root = description_.Root;
  if (root.ClassName != form_.ClassName())
    Fail(description_, root.Line,
         "the window is a " + root.ClassName + ", but the program makes a " + form_.ClassName());
  form_.SetName(root.Name);
  for (const DescriptionSetting& setting : root.Settings)
    ApplyFormSetting(form_, Setting(setting, *this, form_, description_.FileName));
  for (const DescriptionObject& child : root.Children) ReadChild(child);
}

void FormReader::CreateWindow() { form_.CreateWindow({}); }

TNotifyEvent FormReader::NotifyHandler(const std::string& name) const {
  const TNotifyEvent* handler = form_.Published({}).FindNotifyHandler(name);
  return handler ? *handler : nullptr;
}

TCloseEvent FormReader::CloseHandler(const std::string& name) const {
  const TCloseEvent* handler = form_.Published({}).FindCloseHandler(name);
  return handler ? *handler : nullptr;
}

void FormReader::ReadChild(const DescriptionObject& object) {
  if (!object.Children.empty())
    Fail(description_, object.Children.front().Line,
         object.ClassName + " can't hold other objects");
  // insert reports false for a name already seen. The form's own name isn't in the set, so it is
  // compared separately.
  if (!names_.insert(object.Name).second || object.Name == form_.Name())
    Fail(description_, object.Line, "the name " + object.Name + " is used twice");
  if (object.ClassName == "TImage")
    return ReadObject(object, form_.AddControl<TImage>({}, object.Name), ApplyImageSetting);
  if (object.ClassName == "TTimer")
    return ReadObject(object, form_.AddTimer({}, object.Name), ApplyTimerSetting);
  Fail(description_, object.Line, "unknown class " + object.ClassName);
}

// S is deduced from apply as Setting, which the header can't name because it lives in this file's
// unnamed namespace. The component is bound to its field before its settings are applied.
template <class C, class S>
void FormReader::ReadObject(const DescriptionObject& object, C& component,
                            void (*apply)(C&, const S&)) {
  if (!form_.Published({}).BindField(component))
    Fail(description_, object.Line,
         form_.ClassName() + "'s field " + object.Name + " is not a " + object.ClassName);
  for (const DescriptionSetting& setting : object.Settings)
    apply(component, S(setting, *this, form_, description_.FileName));
}

void LoadForm(TForm& form, std::span<const Resource> resources,
              std::string_view description_name) {
  const Resource* resource = FindResource(resources, description_name);
  if (!resource)
    throw EDescriptionError("the program stores no window description " +
                            std::string(description_name));
  // The stored bytes are only viewed while parsing; description holds its own strings and must
  // outlive reader, which keeps a reference to it.
  const std::string_view text(reinterpret_cast<const char*>(resource->Bytes.data()),
                              resource->Bytes.size());
  const Description description = ParseDescription(text, std::string(description_name));
  FormReader reader(form, resources, description);
  reader.Read();
  // Scaling needs the font, text height and controls that Read has set, so it can't come earlier,
  // and it is done before the window exists.
  if (form.Scaled()) ScaleControls(form);
  reader.CreateWindow();
  // Runs last, so the handler finds the controls, their fields and the window in place.
  if (form.OnCreate) form.Loop().Guarded([&form] { form.OnCreate(form); });
}

}  // namespace harbor
