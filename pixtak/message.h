// The import's messages: written to standard output without a line end and
// flushed at once, so that their order holds while the screen is in
// graphics mode. The last one can be written again, for the text screen.
#ifndef PIXTAK_MESSAGE_H
#define PIXTAK_MESSAGE_H

void WriteMessage(const char* text);
// text holds one %s, replaced by value.
void WriteMessageWithText(const char* text, const char* value);
// text holds one %ld, replaced by value.
void WriteMessageWithNumber(const char* text, long value);
// text holds two %ld, replaced by first and second.
void WriteMessageWithNumbers(const char* text, long first, long second);

// Writes the last message once more, as it went out, and a line end; for
// the text screen after graphics mode. Nothing before the first message.
// Messages are kept by their parts: each text and value must stay valid for
// the whole run (the texts are literals, the one value the command line's
// path).
void WriteLastMessageAgain(void);
// prepare runs once, just before the next message is written (not before
// WriteLastMessageAgain), to make the screen the one the message belongs
// on; 0 calls nothing.
void CallBeforeNextMessage(void (*prepare)(void));

#endif
