#include "files/stored_tokens.h"

#include <algorithm>
#include <iterator>

namespace tolvane {

namespace {

// The keywords of the interpreter by their stored codes, in code order. Codes missing from the
// table (128, 154, 155, 159, 180 to 182, 203, 223 to 229 and the gaps behind the prefixes) are
// listed as the bare byte.
constexpr StoredToken kStoredTokens[] = {
    {0x81, "END", TokenKind::kWord},       {0x82, "FOR", TokenKind::kWord},
    {0x83, "NEXT", TokenKind::kWord},      {0x84, "DATA", TokenKind::kData},
    {0x85, "INPUT", TokenKind::kWord},     {0x86, "DIM", TokenKind::kWord},
    {0x87, "READ", TokenKind::kWord},      {0x88, "LET", TokenKind::kWord},
    {0x89, "GOTO", TokenKind::kWord},      {0x8A, "RUN", TokenKind::kWord},
    {0x8B, "IF", TokenKind::kWord},        {0x8C, "RESTORE", TokenKind::kWord},
    {0x8D, "GOSUB", TokenKind::kWord},     {0x8E, "RETURN", TokenKind::kWord},
    {0x8F, "REM", TokenKind::kRemark},     {0x90, "STOP", TokenKind::kWord},
    {0x91, "PRINT", TokenKind::kWord},     {0x92, "CLEAR", TokenKind::kWord},
    {0x93, "LIST", TokenKind::kWord},      {0x94, "NEW", TokenKind::kWord},
    {0x95, "ON", TokenKind::kWord},        {0x96, "WAIT", TokenKind::kWord},
    {0x97, "DEF", TokenKind::kWord},       {0x98, "POKE", TokenKind::kWord},
    {0x99, "CONT", TokenKind::kWord},      {0x9C, "OUT", TokenKind::kWord},
    {0x9D, "LPRINT", TokenKind::kWord},    {0x9E, "LLIST", TokenKind::kWord},
    {0xA0, "WIDTH", TokenKind::kWord},     {0xA1, "ELSE", TokenKind::kElse},
    {0xA2, "TRON", TokenKind::kWord},      {0xA3, "TROFF", TokenKind::kWord},
    {0xA4, "SWAP", TokenKind::kWord},      {0xA5, "ERASE", TokenKind::kWord},
    {0xA6, "EDIT", TokenKind::kWord},      {0xA7, "ERROR", TokenKind::kWord},
    {0xA8, "RESUME", TokenKind::kWord},    {0xA9, "DELETE", TokenKind::kWord},
    {0xAA, "AUTO", TokenKind::kWord},      {0xAB, "RENUM", TokenKind::kWord},
    {0xAC, "DEFSTR", TokenKind::kWord},    {0xAD, "DEFINT", TokenKind::kWord},
    {0xAE, "DEFSNG", TokenKind::kWord},    {0xAF, "DEFDBL", TokenKind::kWord},
    {0xB0, "LINE", TokenKind::kWord},      {0xB1, "WHILE", TokenKind::kWhile},
    {0xB2, "WEND", TokenKind::kWord},      {0xB3, "CALL", TokenKind::kWord},
    {0xB7, "WRITE", TokenKind::kWord},     {0xB8, "OPTION", TokenKind::kWord},
    {0xB9, "RANDOMIZE", TokenKind::kWord}, {0xBA, "OPEN", TokenKind::kWord},
    {0xBB, "CLOSE", TokenKind::kWord},     {0xBC, "LOAD", TokenKind::kWord},
    {0xBD, "MERGE", TokenKind::kWord},     {0xBE, "SAVE", TokenKind::kWord},
    {0xBF, "COLOR", TokenKind::kWord},     {0xC0, "CLS", TokenKind::kWord},
    {0xC1, "MOTOR", TokenKind::kWord},     {0xC2, "BSAVE", TokenKind::kWord},
    {0xC3, "BLOAD", TokenKind::kWord},     {0xC4, "SOUND", TokenKind::kWord},
    {0xC5, "BEEP", TokenKind::kWord},      {0xC6, "PSET", TokenKind::kWord},
    {0xC7, "PRESET", TokenKind::kWord},    {0xC8, "SCREEN", TokenKind::kWord},
    {0xC9, "KEY", TokenKind::kWord},       {0xCA, "LOCATE", TokenKind::kWord},
    {0xCC, "TO", TokenKind::kWord},        {0xCD, "THEN", TokenKind::kWord},
    {0xCE, "TAB(", TokenKind::kPrefix},    {0xCF, "STEP", TokenKind::kWord},
    {0xD0, "USR", TokenKind::kPrefix},     {0xD1, "FN", TokenKind::kPrefix},
    {0xD2, "SPC(", TokenKind::kPrefix},    {0xD3, "NOT", TokenKind::kWord},
    {0xD4, "ERL", TokenKind::kWord},       {0xD5, "ERR", TokenKind::kWord},
    {0xD6, "STRING$", TokenKind::kWord},   {0xD7, "USING", TokenKind::kWord},
    {0xD8, "INSTR", TokenKind::kWord},     {0xD9, "'", TokenKind::kQuote},
    {0xDA, "VARPTR", TokenKind::kWord},    {0xDB, "CSRLIN", TokenKind::kWord},
    {0xDC, "POINT", TokenKind::kWord},     {0xDD, "OFF", TokenKind::kWord},
    {0xDE, "INKEY$", TokenKind::kWord},    {0xE6, ">", TokenKind::kOperator},
    {0xE7, "=", TokenKind::kOperator},     {0xE8, "<", TokenKind::kOperator},
    {0xE9, "+", TokenKind::kOperator},     {0xEA, "-", TokenKind::kOperator},
    {0xEB, "*", TokenKind::kOperator},     {0xEC, "/", TokenKind::kOperator},
    {0xED, "^", TokenKind::kOperator},     {0xEE, "AND", TokenKind::kWord},
    {0xEF, "OR", TokenKind::kWord},        {0xF0, "XOR", TokenKind::kWord},
    {0xF1, "EQV", TokenKind::kWord},       {0xF2, "IMP", TokenKind::kWord},
    {0xF3, "MOD", TokenKind::kWord},       {0xF4, "\\", TokenKind::kOperator},
    {0xFD81, "CVI", TokenKind::kWord},     {0xFD82, "CVS", TokenKind::kWord},
    {0xFD83, "CVD", TokenKind::kWord},     {0xFD84, "MKI$", TokenKind::kWord},
    {0xFD85, "MKS$", TokenKind::kWord},    {0xFD86, "MKD$", TokenKind::kWord},
    {0xFD8B, "EXTERR", TokenKind::kWord},  {0xFE81, "FILES", TokenKind::kWord},
    {0xFE82, "FIELD", TokenKind::kWord},   {0xFE83, "SYSTEM", TokenKind::kWord},
    {0xFE84, "NAME", TokenKind::kWord},    {0xFE85, "LSET", TokenKind::kWord},
    {0xFE86, "RSET", TokenKind::kWord},    {0xFE87, "KILL", TokenKind::kWord},
    {0xFE88, "PUT", TokenKind::kWord},     {0xFE89, "GET", TokenKind::kWord},
    {0xFE8A, "RESET", TokenKind::kWord},   {0xFE8B, "COMMON", TokenKind::kWord},
    {0xFE8C, "CHAIN", TokenKind::kWord},   {0xFE8D, "DATE$", TokenKind::kWord},
    {0xFE8E, "TIME$", TokenKind::kWord},   {0xFE8F, "PAINT", TokenKind::kWord},
    {0xFE90, "COM", TokenKind::kWord},     {0xFE91, "CIRCLE", TokenKind::kWord},
    {0xFE92, "DRAW", TokenKind::kWord},    {0xFE93, "PLAY", TokenKind::kWord},
    {0xFE94, "TIMER", TokenKind::kWord},   {0xFE95, "ERDEV", TokenKind::kWord},
    {0xFE96, "IOCTL", TokenKind::kWord},   {0xFE97, "CHDIR", TokenKind::kWord},
    {0xFE98, "MKDIR", TokenKind::kWord},   {0xFE99, "RMDIR", TokenKind::kWord},
    {0xFE9A, "SHELL", TokenKind::kWord},   {0xFE9B, "ENVIRON", TokenKind::kWord},
    {0xFE9C, "VIEW", TokenKind::kWord},    {0xFE9D, "WINDOW", TokenKind::kWord},
    {0xFE9E, "PMAP", TokenKind::kWord},    {0xFE9F, "PALETTE", TokenKind::kWord},
    {0xFEA0, "LCOPY", TokenKind::kWord},   {0xFEA1, "CALLS", TokenKind::kWord},
    {0xFEA5, "PCOPY", TokenKind::kWord},   {0xFEA7, "LOCK", TokenKind::kWord},
    {0xFEA8, "UNLOCK", TokenKind::kWord},  {0xFF81, "LEFT$", TokenKind::kWord},
    {0xFF82, "RIGHT$", TokenKind::kWord},  {0xFF83, "MID$", TokenKind::kWord},
    {0xFF84, "SGN", TokenKind::kWord},     {0xFF85, "INT", TokenKind::kWord},
    {0xFF86, "ABS", TokenKind::kWord},     {0xFF87, "SQR", TokenKind::kWord},
    {0xFF88, "RND", TokenKind::kWord},     {0xFF89, "SIN", TokenKind::kWord},
    {0xFF8A, "LOG", TokenKind::kWord},     {0xFF8B, "EXP", TokenKind::kWord},
    {0xFF8C, "COS", TokenKind::kWord},     {0xFF8D, "TAN", TokenKind::kWord},
    {0xFF8E, "ATN", TokenKind::kWord},     {0xFF8F, "FRE", TokenKind::kWord},
    {0xFF90, "INP", TokenKind::kWord},     {0xFF91, "POS", TokenKind::kWord},
    {0xFF92, "LEN", TokenKind::kWord},     {0xFF93, "STR$", TokenKind::kWord},
    {0xFF94, "VAL", TokenKind::kWord},     {0xFF95, "ASC", TokenKind::kWord},
    {0xFF96, "CHR$", TokenKind::kWord},    {0xFF97, "PEEK", TokenKind::kWord},
    {0xFF98, "SPACE$", TokenKind::kWord},  {0xFF99, "OCT$", TokenKind::kWord},
    {0xFF9A, "HEX$", TokenKind::kWord},    {0xFF9B, "LPOS", TokenKind::kWord},
    {0xFF9C, "CINT", TokenKind::kWord},    {0xFF9D, "CSNG", TokenKind::kWord},
    {0xFF9E, "CDBL", TokenKind::kWord},    {0xFF9F, "FIX", TokenKind::kWord},
    {0xFFA0, "PEN", TokenKind::kWord},     {0xFFA1, "STICK", TokenKind::kWord},
    {0xFFA2, "STRIG", TokenKind::kWord},   {0xFFA3, "EOF", TokenKind::kWord},
    {0xFFA4, "LOC", TokenKind::kWord},     {0xFFA5, "LOF", TokenKind::kWord},
};

static_assert(std::ranges::is_sorted(kStoredTokens, {}, &StoredToken::code),
              "the lookup halves the table, so it stays in code order");

}  // namespace

const StoredToken* findStoredToken(uint16_t code) {
  const StoredToken* found = std::ranges::lower_bound(kStoredTokens, code, {}, &StoredToken::code);
  return found != std::end(kStoredTokens) && found->code == code ? found : nullptr;
}

}  // namespace tolvane
