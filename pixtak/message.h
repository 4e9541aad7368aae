// pixtak's messages: every text the tool writes stands in one table
// (message.cpp), named here. A message goes to standard output without a
// line end and is flushed at once, so that its order holds while the screen
// is in graphics mode. The last one can be written again, for the text
// screen.
#ifndef PIXTAK_MESSAGE_H
#define PIXTAK_MESSAGE_H

enum PixtakText {
  // The usage lines.
  kTextVersionLine,
  kTextUsageLead,
  kTextUsageCommand,
  kTextUsageFile,
  // The icon file (%s: its path; %ld: the values the texts name).
  kTextCannotOpenIconFile,
  kTextCannotReadHeader,
  kTextCannotReadIconEntry,
  kTextCannotReadInfoHeader,
  kTextCannotReadColourTable,
  kTextCannotReadXorTable,
  kTextCannotReadAndTable,
  kTextDepthRefused,
  kTextSizeRefused,
  kTextCompressionRefused,
  kTextInfoHeaderSizeRefused,
  kTextFileIsPng,
  kTextFileIsBmp,
  kTextPngBadHeader,
  kTextPngTooLarge,
  kTextPngTruncated,
  kTextPngUnsupported,
  kTextPngCorrupt,
  kTextPngTooManyBytes,
  // Memory and the library.
  kTextNoMemoryForIcon,
  kTextNoMemoryForImage,
  kTextCannotOpenLibrary,
  kTextLibraryDamaged,
  kTextCannotWriteLibrary,
  kTextLibraryNowDamaged,
  kTextCount
};

void WriteMessage(PixtakText text);
// text holds one %s, replaced by value.
void WriteMessageWithText(PixtakText text, const char* value);
// text holds one %ld, replaced by value.
void WriteMessageWithNumber(PixtakText text, long value);
// text holds two %ld, replaced by first and second.
void WriteMessageWithNumbers(PixtakText text, long first, long second);

// Writes the last message once more, as it went out, and a line end; for
// the text screen after graphics mode. Nothing before the first message.
// Messages are kept by their parts: the one text value must stay valid for
// the whole run (the command line's path).
void WriteLastMessageAgain(void);

// While held (nonzero), messages are kept as always but not written, for a
// run that reports them in lines of its own.
void HoldMessages(int held);
// The last message as it would go out, cut to fit size bytes; "" before
// the first message.
void FormatLastMessage(char* out, int size);

#endif
