// Characters that would break a list of lines: [ ] ; and a backslash \

int a[2]; char b = '\\';

  #  include "core/os/log/detail/file.h"
