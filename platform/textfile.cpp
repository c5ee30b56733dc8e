// textfile
