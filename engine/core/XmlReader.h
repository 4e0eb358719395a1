// The game's own small XML reader: pulls characters from a stream, runs a
// character state machine and calls the handler's operations.
#pragma once

class InputStream;
class XmlHandler;

// Reads one document: startDocument, the events of the document, then
// endDocument. A syntax error throws engine::Exception with the reader's
// message, after every event before it has been delivered. Handler and
// stream stay the caller's (both are usually on its stack).
void parseXml(XmlHandler& handler, InputStream& stream);
