// The XML reader on any bytes, with a handler that reads every attribute
// through every getter, and some attribute the tag does not have.
#include "fuzz/FuzzHost.h"

#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"

namespace {

class EveryGetter : public XmlHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        // A tag may well carry an attribute with its own name; then the getters parse its value
        // like any other.
        read(attributes, name); // usually absent: the defaults
        for (const auto& attribute : attributes)
            read(attributes, attribute.first);
    }

    // Every getter's result is folded into this sum so that none of the calls goes unused; the
    // total itself is not checked.
    float sink = 0.0f;

private:
    void read(const XmlAttributes& attributes, const std::string& name)
    {
        sink += getBool(attributes, name, true) ? 1.0f : 0.0f;
        sink += static_cast<float>(getString(attributes, name, "x").size());
        sink += static_cast<float>(getInt(attributes, name, 7));
        sink += getFloat(attributes, name, 0.5f);
        const Vec2 range = getRange(attributes, name, Vec2(1.0f, 2.0f));
        sink += range.x + range.y;
        sink += getTime(attributes, name, 3.0f);
        const Vec2 pair = getVec2(attributes, name, Vec2(4.0f, 5.0f));
        sink += pair.x + pair.y;
        const Vec3 color = getColor(attributes, name, Vec3(6.0f, 7.0f, 8.0f));
        sink += color.x + color.y + color.z;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes go through a file because FileInputStream is opened on a path.
    const std::string path = fuzz::writeInput("input.xml", data, size);
    EveryGetter handler;
    FileInputStream stream(path);
    // An engine::Exception is the expected answer to malformed text and ends the input quietly.
    // Any other exception leaves the function, and libFuzzer reports it as a crash.
    try {
        parseXml(handler, stream);
    } catch (const engine::Exception&) {
    }
    return 0;
}
