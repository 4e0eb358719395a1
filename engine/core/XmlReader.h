// The game's own small XML reader: pulls characters from a stream, runs a
// character state machine and calls the handler's operations.
#pragma once

#include "engine/core/Exception.h"

#include <functional>
#include <string>

class InputStream;
class XmlHandler;

// Elements nest at most this many deep, the root being the first, counted
// as they are open: an end tag that closes nothing makes no room. No data
// file comes near it, and a layout's groups become the scene tree's depth.
constexpr int maxElementDepth = 256;

// The error of an element nested deeper than maxElementDepth. The layout
// reader lets it through where it keeps quiet about every other error.
class XmlTooDeep : public engine::Exception {
public:
    using engine::Exception::Exception;
};

// Reads one document: startDocument, the events of the document, then
// endDocument. A syntax error throws engine::Exception with the reader's
// message, after every event before it has been delivered; an element
// nested too deep throws XmlTooDeep before its startElement. Handler and
// stream stay the caller's (both are usually on its stack).
void parseXml(XmlHandler& handler, InputStream& stream);

// Reads the file at path into handler. An error leaves with the path noted
// in it (engine::Exception::noteFile), unless a file read inside this one
// noted its own; a file that cannot be opened reads as empty and so fails
// with "missing end tag", noted as "does not exist" or "cannot be opened".
void readXmlFile(XmlHandler& handler, const std::string& path);

// A quiet load, of a file the game can do without (particles, splats, sound
// definitions, music, fun facts, the Mermaid's fish file, a stage's player
// file): runs load, and answers false when an error
// stopped it, keeping what it made before. Of the errors only an element
// nested too deep is said, in one line on standard error: the file's path,
// the reader's message and that the rest is not read; the first time in the
// engine's run only. onFault, when given, takes the error first and answers
// whether the game goes on with what was read: when it does not, the error
// is the caller's to tell and no line is written.
using QuietFault = std::function<bool(const engine::Exception& error)>;
bool loadQuietly(const std::function<void()>& load, const QuietFault& onFault = {});

// The quiet load of the file at path into handler.
bool parseXmlFile(XmlHandler& handler, const std::string& path);

// True the first time in the engine's run it is asked of the notice, and
// false after: a file many objects read (the effect every fish shows) tells
// its fault once. The notice is the file's path, or the whole line told
// where one file may tell several.
bool firstNoticeOf(const std::string& notice);

// Forgets the notices told: the first Engine does, as it starts and as it
// goes, so that its run tells each once.
void forgetNotices();
