import { Mail } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvEmail = lucideDrawing(Mail, "qvEmail");
