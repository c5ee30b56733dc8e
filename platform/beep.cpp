// beep
