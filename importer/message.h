// The import's messages: written to standard output without a line end and
// flushed at once, so that their order holds while the screen is in
// graphics mode. The last one is kept as well, for the text screen.
#ifndef IMPORTER_MESSAGE_H
#define IMPORTER_MESSAGE_H

void WriteMessage(const char* text);
// text holds one %s, replaced by value.
void WriteMessageWithText(const char* text, const char* value);
// text holds one %ld, replaced by value.
void WriteMessageWithNumber(const char* text, long value);
// text holds two %ld, replaced by first and second.
void WriteMessageWithNumbers(const char* text, long first, long second);

// The last message written, as it went out, cut to kLastMessageRoom - 1
// characters; "" before the first.
enum { kLastMessageRoom = 160 };
const char* LastMessage(void);

#endif
