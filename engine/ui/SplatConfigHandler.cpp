/*
 * Turns the parser's tag events into splat templates. A "splat" start tag opens an empty template,
 * the tags inside fill it, and the end tag hands it to the factory, where its picture or font may
 * fail to load. Such a failure costs that one template and a line on standard error, and the parse
 * goes on.
 */
#include "engine/ui/SplatConfigHandler.h"

#include "engine/core/Exception.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/SplatFactory.h"
#include "host/PrintableText.h"

#include <utility>

SplatConfigHandler::SplatConfigHandler(std::string path)
    : m_path(std::move(path))
{
}

void SplatConfigHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    // An element outside an open template, such as a root of another name, passes both tests and
    // is ignored.
    if (name == "splat")
        parseSplat(attributes);
    else if (m_open)
        parseElement(name, attributes);
}

void SplatConfigHandler::endElement(const std::string& name)
{
    // The end tags of inner elements arrive here too and must leave the template open.
    if (name != "splat" || !m_open)
        return;
    if (m_factory) {
        try {
            m_factory->addTemplate(m_name, *m_open);
        } catch (const engine::Exception& error) {
            // Mended: splats load with their file
            // Said as a quiet file's refusal is: the file, why, and what is
            // lost; once a run for each template so lost.
            const std::string line = host::quoteBytes(m_path) + ": " + error.message() + "; the splat \""
                + host::quoteBytes(m_name) + "\" is dropped";
            if (firstNoticeOf(line))
                host::tellOnStderr(line);
        }
    }
    // Closed whether the factory took it or not, so that elements between two splats cannot change
    // a finished template.
    m_open.reset();
}

void SplatConfigHandler::parseSplat(const XmlAttributes& attributes)
{
    m_open.emplace();
    m_open->lifeTime = getFloat(attributes, "lifeTime", 1.0f);
    // The struct's own opacities are 0, so a splat without an "opacity" element would otherwise
    // never show.
    m_open->startOpacity = 1.0f;
    m_open->endOpacity = 1.0f;
    m_name = getString(attributes, "name", "");
}

void SplatConfigHandler::parseElement(const std::string& name, const XmlAttributes& attributes)
{
    SplatTemplate& t = *m_open;
    // The inherited motion settings see every element first, "scale" included; the branches below
    // add only what a splat has beyond them.
    t.readElement(name, attributes);
    if (name == "scale") {
        t.startAlpha = getFloat(attributes, "startAlpha", 0.0f);
        t.endAlpha = getFloat(attributes, "endAlpha", 1.0f);
    } else if (name == "opacity") {
        t.startOpacity = getFloat(attributes, "startOp", 1.0f);
        t.endOpacity = getFloat(attributes, "endOp", 1.0f);
    } else if (name == "resource") {
        const std::string type = getString(attributes, "type", "");
        if (type == "image") {
            // A missing path becomes a text that is not empty, so the factory tries to load it
            // instead of taking the template as one without a picture.
            t.imagePath = getString(attributes, "path", "INVALID_RES_PATH");
        } else if (type == "text") {
            t.fontPath = getString(attributes, "font", "INVALID_FONT_PATH");
            t.text = getString(attributes, "text", "");
        }
    } else if (name == "destination") {
        t.destination = getVec2(attributes, "pos", Vec2(0.0f, 0.0f));
    }
}
