#include "platform/dos/format.h"

#include <cstring>

// Decimal digits of a magnitude, written backwards from the end of a buffer
// of 24 bytes (enough for 64-bit values on a host build); the first digit.
static char* DecimalDigits(unsigned long value, char* end) {
  char* digit = end;
  do {
    *--digit = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return digit;
}

static int EmitDecimal(FormatSink sink, void* context, unsigned long magnitude,
                       bool negative) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* digit = DecimalDigits(magnitude, end);
  if (negative) *--digit = '-';
  sink(context, digit, static_cast<size_t>(end - digit));
  return static_cast<int>(end - digit);
}

// The magnitude in unsigned arithmetic, so that the most negative value
// keeps its digits.
static int EmitSigned(FormatSink sink, void* context, long value) {
  unsigned long magnitude = static_cast<unsigned long>(value);
  if (value < 0) magnitude = 0 - magnitude;
  return EmitDecimal(sink, context, magnitude, value < 0);
}

int FormatText(FormatSink sink, void* context, const char* format,
               va_list args) {
  int produced = 0;
  // The text between conversions is found by one search for '%' in what
  // is left before the end, not by a test of every character.
  const char* end = format + strlen(format);
  const char* run = format;
  const char* p = format;
  while (p < end) {
    const char* percent =
        static_cast<const char*>(memchr(p, '%', static_cast<size_t>(end - p)));
    if (percent == nullptr) {
      p = end;
      break;
    }
    p = percent;
    if (p > run) sink(context, run, static_cast<size_t>(p - run));
    produced += static_cast<int>(p - run);
    const char* conversion = p + 1;
    bool is_long = *conversion == 'l';
    if (is_long) ++conversion;
    switch (*conversion) {
      case 'd':
        produced += EmitSigned(
            sink, context, is_long ? va_arg(args, long) : va_arg(args, int));
        break;
      case 'u':
        produced += EmitDecimal(sink, context,
                                is_long ? va_arg(args, unsigned long)
                                        : va_arg(args, unsigned int),
                                false);
        break;
      case 's': {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "(null)";
        size_t length = strlen(text);
        sink(context, text, length);
        produced += static_cast<int>(length);
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        sink(context, &c, 1);
        ++produced;
        break;
      }
      case '%':
        sink(context, "%", 1);
        ++produced;
        break;
      default:
        // Not a conversion of this runtime: the text stays as written and
        // no argument is taken.
        run = p;
        p = *conversion == '\0' ? conversion : conversion + 1;
        continue;
    }
    p = conversion + 1;
    run = p;
  }
  if (p > run) sink(context, run, static_cast<size_t>(p - run));
  produced += static_cast<int>(p - run);
  return produced;
}
