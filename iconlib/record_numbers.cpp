#include "iconlib/record_numbers.h"

#include <cstdio>

int ParseRecordNumber(const char* text, long* number) {
  long value = 0;
  int digits = 0;
  for (; text[digits] != '\0'; digits++) {
    if (text[digits] < '0' || text[digits] > '9' || digits == 9) return 0;
    value = value * 10 + (text[digits] - '0');
  }
  *number = value;
  return digits > 0;
}

int AllDigits(const char* text) {
  if (*text == '\0') return 0;
  for (; *text != '\0'; text++) {
    if (*text < '0' || *text > '9') return 0;
  }
  return 1;
}

int CheckRecordNumbers(char** texts, int count, long records) {
  for (int i = 0; i < count; i++) {
    long number;
    if (!AllDigits(texts[i])) {
      printf("Not a record number: %s\n", texts[i]);
    } else if (!ParseRecordNumber(texts[i], &number) || number < 1 || number > records) {
      if (records == 0)
        printf("No record %s: the icon library file has none.\n", texts[i]);
      else
        printf("No record %s: the icon library file has records 1 to %ld.\n", texts[i], records);
    } else {
      continue;
    }
    fflush(stdout);
    return 0;
  }
  return 1;
}

int NumberGiven(char** texts, int count, long number) {
  for (int i = 0; i < count; i++) {
    long given;
    if (ParseRecordNumber(texts[i], &given) && given == number) return 1;
  }
  return 0;
}
