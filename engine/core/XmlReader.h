// The game's own small XML reader: pulls characters from a stream, runs a
// character state machine and calls the handler's operations.
#pragma once

#include <string>

class InputStream;
class XmlHandler;

// Reads one document: startDocument, the events of the document, then
// endDocument. A syntax error throws engine::Exception with the reader's
// message, after every event before it has been delivered. Handler and
// stream stay the caller's (both are usually on its stack).
void parseXml(XmlHandler& handler, InputStream& stream);

// Reads the file at path into handler. An error leaves with the path noted
// in it (engine::Exception::noteFile), unless a file read inside this one
// noted its own; a file that cannot be opened reads as empty and so fails
// with "missing end tag", noted as "does not exist" or "cannot be opened".
void readXmlFile(XmlHandler& handler, const std::string& path);

// For the loaders that fail quietly: reads the file at path into handler and
// answers false on any error, keeping what the handler took before it.
bool parseXmlFile(XmlHandler& handler, const std::string& path);
