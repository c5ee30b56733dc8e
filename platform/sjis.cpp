// sjis
