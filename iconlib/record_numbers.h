// Record numbers as the command line gives them: decimal, from 1.
#ifndef ICONLIB_RECORD_NUMBERS_H
#define ICONLIB_RECORD_NUMBERS_H

// 1 when text is nothing but decimal digits (at most nine, so that every
// value fits a long under DOS too); the value in *number.
int ParseRecordNumber(const char* text, long* number);
// 1 when text is one or more decimal digits, however many.
int AllDigits(const char* text);
// 1 when every one of the count texts is a number from 1 to records;
// otherwise 0 after one line about the first that is not.
int CheckRecordNumbers(char** texts, int count, long records);
// 1 when one of the count texts (all checked) is number.
int NumberGiven(char** texts, int count, long number);

#endif
