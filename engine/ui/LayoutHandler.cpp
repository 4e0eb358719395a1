#include "engine/ui/LayoutHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Surface.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/FadeContainer.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/LoadFault.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLabel.h"
#include "host/Files.h"
#include "host/PrintableText.h"

#include <algorithm>

namespace {

int horizontalAlign(const std::string& value)
{
    if (value == "center")
        return 1;
    return value == "right" ? 2 : 0;
}

int verticalAlign(const std::string& value)
{
    if (value == "middle")
        return 1;
    return value == "bottom" ? 2 : 0;
}

std::string text(const XmlAttributes& attributes, const char* name, const std::string& defaultValue = "")
{
    return XmlHandler::getString(attributes, name, defaultValue);
}

float number(const XmlAttributes& attributes, const char* name, float defaultValue)
{
    return XmlHandler::getFloat(attributes, name, defaultValue);
}

// Position, opacity and scale, as most elements give them.
void place(SceneObject& object, const XmlAttributes& attributes)
{
    object.setPosition(number(attributes, "x", 0.0f), number(attributes, "y", 0.0f));
    object.setOpacity(number(attributes, "opacity", 1.0f));
    object.setScale(number(attributes, "scaleX", 1.0f), number(attributes, "scaleY", 1.0f));
}

} // namespace

LayoutHandler::LayoutHandler(Reading* reading)
    : m_reading(reading ? reading : &m_ownReading)
{
}

bool LayoutHandler::read(const std::string& path)
{
    m_path = path;
    m_reading->files.push_back(host::canonicalPath(path));
    bool read = true;
    try {
        readXmlFile(*this, path);
    } catch (const XmlTooDeep&) {
        // Mended: nesting bounded
        // What it made would stand in the scene unsaid; the whole reading
        // ends with it.
        throw;
    } catch (const std::exception&) {
        read = false;
    }
    m_reading->files.pop_back();
    return read;
}

void LayoutHandler::startDocument() { m_groups.push_back({ m_target, 0 }); }

void LayoutHandler::endDocument()
{
    if (!m_groups.empty())
        m_groups.pop_back();
}

void LayoutHandler::endElement(const std::string& name)
{
    m_elementsOpen = std::max(m_elementsOpen - 1, 0);
    if (name == "group") {
        if (m_groups.size() < 2)
            throw engine::Exception("Mis-matched end group");
        m_groups.pop_back();
    } else if (m_groups.size() > 1 && m_groups.back().level > m_elementsOpen) {
        // Mended: groups close with their element
        // The reader compares no end tag with its start tag, so "</x>"
        // closes a group as well: left open, groups closed so nested as
        // deep as the file was long, past the reader's bound.
        m_groups.pop_back();
    }
}

void LayoutHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    ++m_elementsOpen;
    if (name == "image")
        makeImage(attributes);
    else if (name == "imageButton")
        makeImageButton(attributes);
    else if (name == "checkBox")
        makeCheckBox(attributes);
    else if (name == "textButton")
        makeTextButton(attributes);
    else if (name == "text")
        makeText(attributes);
    else if (name == "group")
        makeGroup(attributes);
    else if (name == "particleSystem")
        makeParticleSystem(attributes);
    else if (name == "textSub")
        substituteText(attributes);
    else if (name == "include")
        include(attributes);
}

Surface* LayoutHandler::image(const std::string& path)
{
    // Mended: layouts name the image that failed
    // The reading still stops here; the layout keeps what stopped it, for
    // the message that a button it lost gives.
    try {
        return Engine::instance()->getImage(path);
    } catch (const engine::Exception& error) {
        m_target->noteLoadFault(imageFault(path, error));
        throw;
    }
}

void LayoutHandler::requireFont(const std::string& path)
{
    // Mended: layouts name the font that failed
    // As with an image, the reading stops here and the layout keeps why.
    try {
        Engine::instance()->getFont(path);
    } catch (const engine::Exception& error) {
        m_target->noteLoadFault(fontFault(path, error));
        throw;
    }
}

Surface* LayoutHandler::imageIfNamed(const std::string& path) { return path.empty() ? nullptr : image(path); }

void LayoutHandler::add(SceneObject* object, const std::string& name)
{
    object->setName(name);
    m_target->registerChild(object, name);
    currentGroup()->addChild(object);
}

void LayoutHandler::addButton(Button* button, const XmlAttributes& attributes, const char* defaultName)
{
    const std::string name = text(attributes, "name", defaultName);
    m_target->bindAction(button, name, text(attributes, "action", "defaultAction"));
    add(button, name);
}

void LayoutHandler::makeImage(const XmlAttributes& attributes)
{
    const std::string file = text(attributes, "file");
    if (file.empty())
        return;
    // Quirk: layout settings hit the cached image
    // Alpha type and pivot go to the cached image itself, so they hold for
    // everything else that shows the same file.
    Surface* picture = image(file);
    const std::string alphaType = text(attributes, "alphaType");
    if (alphaType == "alphaTest") {
        // Mended: alpha threshold clamped
        const float threshold = std::clamp(number(attributes, "alphaThresh", 5.0f), 0.0f, 255.0f);
        picture->setAlphaType(Surface::AlphaTest, static_cast<std::uint8_t>(threshold));
    } else if (alphaType == "alphaBlend") {
        picture->setAlphaType(Surface::AlphaBlend, 0);
    } else if (alphaType == "none") {
        picture->setAlphaType(Surface::AlphaNone, 0);
    }
    picture->setPivotMode(text(attributes, "pivot", "upperleft") == "center" ? 1 : 0);

    engine::RefPtr<ImageSprite> sprite = new ImageSprite(picture);
    place(*sprite, attributes);
    add(sprite.get(), text(attributes, "name", "_Image_"));
}

void LayoutHandler::makeImageButton(const XmlAttributes& attributes)
{
    // Quirk: empty-image buttons still made
    // The up image is fetched whatever the attribute holds: a name that is
    // no image file gives the cache's empty image, and an empty button.
    Surface* up = image(text(attributes, "upImg"));
    Surface* over = imageIfNamed(text(attributes, "overImg"));
    Surface* down = imageIfNamed(text(attributes, "activeImg"));
    if (!up)
        return;
    engine::RefPtr<ImageButton> button = new ImageButton;
    if (text(attributes, "pivot", "upperLeft") == "center")
        button->setCentered(true);
    if (!button->setImages(up, over, down))
        return;
    place(*button, attributes);
    button->setOverScale(getVec2(attributes, "overScale", Vec2(1.0f, 1.0f)));
    button->setUpScale(getVec2(attributes, "upScale", Vec2(1.0f, 1.0f)));
    button->setSounds(text(attributes, "overSound"), text(attributes, "activeSound"));
    button->setScaleTime(number(attributes, "scaleTime", 0.5f));
    addButton(button.get(), attributes, "_ImgButton_");
}

void LayoutHandler::makeCheckBox(const XmlAttributes& attributes)
{
    // Quirk: empty-image buttons still made
    Surface* unchecked = image(text(attributes, "uncheckedImg"));
    Surface* uncheckedOver = imageIfNamed(text(attributes, "uncheckedOverImg"));
    Surface* checked = image(text(attributes, "checkedImg"));
    Surface* checkedOver = imageIfNamed(text(attributes, "checkedOverImg"));
    if (!unchecked || !checked)
        return;
    engine::RefPtr<CheckBox> box = new CheckBox;
    if (!box->setImages(unchecked, uncheckedOver, checked, checkedOver))
        return;
    place(*box, attributes);
    box->setSounds(text(attributes, "overSound"), text(attributes, "activeSound"));
    addButton(box.get(), attributes, "_ImgButton_");
}

void LayoutHandler::makeTextButton(const XmlAttributes& attributes)
{
    const std::string font = text(attributes, "font");
    const std::string overFont = text(attributes, "overFont");
    if (font.empty() || overFont.empty())
        return;
    // Mended: every state's font loads with the button
    // The fonts it switches to are read here, as its up font, and their
    // faults named the same way.
    const std::string activeFont = text(attributes, "activeFont", overFont);
    for (const std::string& path : { font, overFont, activeFont })
        if (!path.empty())
            requireFont(path);
    engine::RefPtr<TextButton> button = new TextButton;
    if (!button->init(font, overFont, activeFont))
        return;
    button->setText(text(attributes, "string"));
    button->setXAlign(horizontalAlign(text(attributes, "xAlign")));
    button->setYAlign(verticalAlign(text(attributes, "yAlign")));
    button->setPosition(number(attributes, "x", 0.0f), number(attributes, "y", 0.0f));
    button->setSounds(text(attributes, "overSound"), text(attributes, "activeSound"));
    const Vec3 black(0.0f, 0.0f, 0.0f);
    button->setAddColors(getColor(attributes, "upAddColor", black),
        getColor(attributes, "overAddColor", black), getColor(attributes, "activeAddColor", black));
    addButton(button.get(), attributes, "_Text_");
}

void LayoutHandler::makeText(const XmlAttributes& attributes)
{
    const std::string string = text(attributes, "string");
    const std::string font = text(attributes, "font");
    const std::string objectName = text(attributes, "name", "_Text_");
    // Quirk: empty text makes nothing
    if (string.empty() || font.empty() || objectName.empty())
        return;
    requireFont(font);
    engine::RefPtr<TextLabel> label = new TextLabel;
    label->setFont(font);
    label->setText(string);
    label->setHAlign(horizontalAlign(text(attributes, "xAlign")));
    label->setVAlign(verticalAlign(text(attributes, "yAlign")));
    const std::string style = text(attributes, "style");
    if (style == "underline")
        label->setStyle(TextLabel::Underline);
    else if (style == "strikethrough")
        label->setStyle(TextLabel::StrikeThrough);
    label->setPosition(number(attributes, "x", 0.0f), number(attributes, "y", 0.0f));
    label->setOpacity(number(attributes, "opacity", 1.0f));
    add(label.get(), objectName);
}

void LayoutHandler::makeGroup(const XmlAttributes& attributes)
{
    engine::RefPtr<FadeContainer> group = new FadeContainer;
    place(*group, attributes);
    const std::string objectName = text(attributes, "name", "_Group_");
    group->setName(objectName);
    group->setContentRect(0.0f, 0.0f, number(attributes, "width", 0.0f), number(attributes, "height", 0.0f));
    currentGroup()->addChild(group.get());
    m_target->registerChild(group.get(), objectName);
    m_groups.push_back({ group.get(), m_elementsOpen });
}

void LayoutHandler::makeParticleSystem(const XmlAttributes& attributes)
{
    const std::string file = text(attributes, "file");
    if (file.empty())
        return;
    // Not in the layout's name map; the engine's registry finds it. A file
    // that cannot be read leaves a system without streams.
    engine::RefPtr<ParticleSystem> system = new ParticleSystem;
    currentGroup()->addChild(system.get());
    system->load(file);
    system->setPosition(number(attributes, "x", 0.0f), number(attributes, "y", 0.0f));
    system->start();
    system->setName(text(attributes, "name", "ParticleSystem"));
    const int warmup = getInt(attributes, "warmup", 0);
    if (warmup > 0)
        system->warmUp(static_cast<float>(warmup));
}

void LayoutHandler::substituteText(const XmlAttributes& attributes)
{
    // Mended: textSub ignores other objects
    // Only a text label's text is replaced; any other object named stays.
    if (auto* label = m_target->find<TextLabel>(text(attributes, "name")))
        label->setText(text(attributes, "string"));
}

void LayoutHandler::include(const XmlAttributes& attributes)
{
    const std::string file = text(attributes, "file");
    // Mended: include depth bounded
    // Mended: includes bounded in all
    // The files being read are this one and those including it.
    const std::size_t depth = m_reading->files.size() - 1;
    if (file.empty() || depth >= maxIncludeDepth || m_reading->includesLeft <= 0)
        return;
    // Mended: includes of a file being read refused
    // Such an include read the file again, and again at its own includes,
    // up to the bounds: a file including itself twice read 256 includes.
    const std::vector<std::string>& files = m_reading->files;
    if (std::find(files.begin(), files.end(), host::canonicalPath(file)) != files.end()) {
        host::tellOnStderr(m_path + ": includes " + file + ", which is being read; that include is not read");
        return;
    }
    --m_reading->includesLeft;
    // A fresh group stack: the included elements go to the layout's root,
    // and its errors end only its own reading.
    LayoutHandler included(m_reading);
    included.setTarget(m_target);
    included.read(file);
}
