import { ChevronsUpDown } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvChrevronsUpDown = lucideDrawing(ChevronsUpDown, "qvChrevronsUpDown");
