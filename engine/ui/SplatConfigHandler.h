// Reads a splat file into a SplatFactory: each "splat" element fills one
// template, which goes to the factory under its name at the end tag.
#pragma once

#include "engine/core/XmlHandler.h"
#include "engine/ui/SplatTemplate.h"

#include <optional>
#include <string>

class SplatFactory;

class SplatConfigHandler : public XmlHandler {
public:
    // path: the file read, which a dropped template's line names.
    explicit SplatConfigHandler(std::string path);

    void setFactory(SplatFactory* factory) { m_factory = factory; }

    void startElement(const std::string& name, const XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;

private:
    // Opens a new template; one still open is dropped.
    void parseSplat(const XmlAttributes& attributes);
    // The elements inside an open template.
    void parseElement(const std::string& name, const XmlAttributes& attributes);

    std::string m_path;
    std::optional<SplatTemplate> m_open;
    std::string m_name;
    SplatFactory* m_factory = nullptr; // no reference held
};
