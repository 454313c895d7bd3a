/* The settings block in a section of its own after the program's code, data,
   read-only data and unwind tables, behind only as much padding as brings its
   file offset to @NUMORA_SCAN_START@.

   In a PE file the sections follow the headers in order, each one's stored
   part rounded up to the file alignment, so the section's file offset is the
   sum of those before it. A section left out of the sum (one the linker adds
   elsewhere) could only put the block further on, never short of the mark.
   The name keeps to the eight characters an image's section table holds. */
SECTIONS
{
  numora_config_file_offset = ALIGN (SIZEOF_HEADERS, __file_alignment__)
    + ALIGN (SIZEOF (.text), __file_alignment__) + ALIGN (SIZEOF (.data), __file_alignment__)
    + ALIGN (SIZEOF (.rdata), __file_alignment__) + ALIGN (SIZEOF (.eh_frame), __file_alignment__)
    + ALIGN (SIZEOF (.pdata), __file_alignment__) + ALIGN (SIZEOF (.xdata), __file_alignment__);
  .numcfg BLOCK (__section_alignment__) :
  {
    /* The linker's numbers have no sign: compare before taking the difference. */
    . += numora_config_file_offset < @NUMORA_SCAN_START@
         ? @NUMORA_SCAN_START@ - numora_config_file_offset : 0;
    KEEP (*(.numora_config))
  }
}
INSERT AFTER .xdata;
