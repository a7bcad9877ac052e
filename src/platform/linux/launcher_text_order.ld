/* Puts the code that a start of the launcher runs first in its executable,
   together (GNU ld; added to the default script).

   The kernel maps a file's pages into a process some 64 KiB at a time
   around each page it touches, so code run at start-up that lies spread
   over the whole executable makes all of it resident: with FLTK and the C++
   runtime linked in, 400 KiB of text for some 110 KiB that runs. Listed:
   the FLTK objects whose code a start runs (each of FLTK's objects is one
   section, so whole objects go), the C++ runtime's pieces that run at start
   and exit (those come in sections of one function each), and all of the
   launcher's own code.

   The list was taken from valgrind --tool=callgrind of a run that opens a
   target, and is to be taken again when FLTK changes. A name that matches
   nothing orders nothing; nothing else depends on it. */
SECTIONS
{
  .text.start_up :
  {
    *libfltk.a:Fl.o(.text .text.*)
    *libfltk.a:Fl_x.o(.text .text.*)
    *libfltk.a:Fl_Group.o(.text .text.*)
    *libfltk.a:Fl_Input.o(.text .text.*)
    *libfltk.a:Fl_Input_.o(.text .text.*)
    *libfltk.a:Fl_Widget.o(.text .text.*)
    *libfltk.a:Fl_Window.o(.text .text.*)
    *libfltk.a:Fl_Window_shape.o(.text .text.*)
    *libfltk.a:Fl_Button.o(.text .text.*)
    *libfltk.a:Fl_Device.o(.text .text.*)
    *libfltk.a:Fl_Image.o(.text .text.*)
    *libfltk.a:Fl_Pixmap.o(.text .text.*)
    *libfltk.a:Fl_Tooltip.o(.text .text.*)
    *libfltk.a:Fl_compose.o(.text .text.*)
    *libfltk.a:Fl_get_system_colors.o(.text .text.*)
    *libfltk.a:fl_boxtype.o(.text .text.*)
    *libfltk.a:fl_color.o(.text .text.*)
    *libfltk.a:fl_draw_pixmap.o(.text .text.*)
    *libfltk.a:fl_font.o(.text .text.*)
    *libfltk.a:fl_labeltype.o(.text .text.*)
    *libfltk.a:fl_rect.o(.text .text.*)
    *libfltk.a:fl_set_font.o(.text .text.*)
    *libfltk.a:fl_utf.o(.text .text.*)
    *libfltk.a:fl_utf8.o(.text .text.*)
    *libfltk.a:screen_xywh.o(.text .text.*)
    *libstdc++.a:new_op.o(.text .text.*)
    *libstdc++.a:del_op.o(.text .text.*)
    *libstdc++.a:del_ops.o(.text .text.*)
    *libstdc++.a:guard.o(.text .text.*)
    *libstdc++.a:chrono.o(.text .text.*)
    *libstdc++.a:eh_alloc.o(.text .text.*)
    *libstdc++.a:eh_terminate.o(.text .text.*)
    *libstdc++.a:memory_resource.o(.text .text.*)
    *libstdc++.a:system_error.o(.text .text.*)
    *libtarvelo_*.a:*(.text .text.*)
    *main.cc.o(.text .text.*)
    *fltk_unused_extensions.cc.o(.text .text.*)
    *fltk_font_set.cc.o(.text .text.*)
  }
}
INSERT BEFORE .text;
