/* The settings block after the program's initialised data, the last stored
   part of the loaded image, behind only as much padding as brings its file
   offset to @NUMORA_SCAN_START@.

   The link reckons in addresses; the file offset follows from how GNU ld
   lays out the file. The read-only segments stand at their address less
   __executable_start. The writable segment starts at the first file offset
   after the read-only data that matches its address modulo the page size,
   so there an address lies above its offset by __executable_start and the
   whole pages between the end of the read-only data and the writable start
   (__tdata_start, the first writable section). Were any read-only section
   to follow numora_read_only_end, the shift would come out a page too
   large: the block would stand a page further on, never short of the mark. */
SECTIONS
{
  numora_read_only_end = .;
}
INSERT AFTER .exception_ranges;

SECTIONS
{
  numora_file_shift = __executable_start
    + ((__tdata_start - numora_read_only_end) & ~(CONSTANT (MAXPAGESIZE) - 1));
  numora_config_file_offset = . - numora_file_shift;
  .numora_config :
  {
    /* The linker's numbers have no sign: compare before taking the difference. */
    . += numora_config_file_offset < @NUMORA_SCAN_START@
         ? @NUMORA_SCAN_START@ - numora_config_file_offset : 0;
    KEEP (*(.numora_config))
  }
}
INSERT AFTER .data;
